/*
 * Sets up the feedback form: a table of settings built here is handed to the shared form screen,
 * which does the drawing, sending and leaving.
 */
#include "personal/CommentSence.h"

#include "personal/AppPackage.h"

const std::string CommentSence::packge = kAppPackage;

const FormConfig& CommentSence::form() {
    // Built on the first call and kept for the whole run, so the reference handed out stays valid
    // for each screen made from it.
    static const FormConfig config = [] {
        FormConfig row;
        row.background = "comment_bg.png";
        row.identityLabel = true;
        row.backSprite = true;
        row.titleSprite = "comment_title.png";
        row.titleSpriteY = 72;
        row.content = {true, 528, 228, "comment_editbox_bg.png", "please_input", 30, 500, false, 50, 40, 1, false, nullptr};
        row.commitImage = "comment_btn_commit.png";
        row.dialogBackground = "comment_dialog_bg.png";
        row.back = Routes::personalCentre;
        row.path = "/app/addComment.php";
        row.body = FormConfig::Body::Comment;
        return row;
    }();
    return config;
}

eng::Scene* CommentSence::createScene() { return makeSceneWith<CommentSence>(); }

CommentSence* CommentSence::create() { return eng::createAndInit<CommentSence>(); }
