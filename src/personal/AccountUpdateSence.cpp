/*
 * Supplies the values that turn the shared form into the feedback correction; FormSence does the
 * building, sending and leaving with them.
 */
#include "personal/AccountUpdateSence.h"

const FormConfig& AccountUpdateSence::form() {
    // Built on the first call and kept for the program's life, since FormSence holds a reference
    // to it and no copy.
    static const FormConfig config = [] {
        FormConfig row;
        row.background = "comment_update_bg.png";
        row.titleKey = "update_acount_btn_yjfk";
        row.titleKeyY = 76;
        // "user_comment" is the key a Comment commit writes, so the last text sent comes back.
        row.content = {true, 528, 228, "comment_editbox_bg.png", "please_input", 30, 500, false, 50, 44.5f, 1, false,
                       "user_comment"};
        row.commitImage = "comment_update_btn_ok.png";
        row.dialogBackground = "comment_update_dialog_bg.png";
        row.back = Routes::correctionHub;
        row.path = "/app/accountUpdate.php";
        row.body = FormConfig::Body::Comment;
        return row;
    }();
    return config;
}

eng::Scene* AccountUpdateSence::createScene() { return makeSceneWith<AccountUpdateSence>(); }

AccountUpdateSence* AccountUpdateSence::create() { return eng::createAndInit<AccountUpdateSence>(); }
