/*
 * Supplies the fixed settings for the complaint form; the form's behaviour comes from the
 * FormSence base, which is constructed with them.
 */
#include "personal/JubaoSence.h"

const FormConfig& JubaoSence::form() {
    // Built by the lambda on the first call and shared by later ones. Being static, it outlives
    // the scenes, so the reference handed to the base constructor stays valid after a form is
    // closed.
    static const FormConfig config = [] {
        FormConfig row;
        row.background = "comment_bg.png";
        row.identityLabel = true;
        row.identityX = 1;
        row.identityY = 3;
        row.identityVisible = false;
        row.titleSprite = "c_jubao_title.png";
        row.titleSpriteY = 82;
        row.content = {true, 516, 216, "comment_editbox_bg.png", "tousujubao_hit_content", 25, 500, false, 50, 47, 1, false,
                       nullptr};
        row.contact = {true, 516, 60, "comment_editbox_contact_bg.png", "tousujubao_hit_contact", 25, 30, true, 50, 25, 1, true,
                       nullptr};
        row.commitImage = "c_jubao_btn_commit.png";
        row.dialogBackground = "c_jubao_dialog_bg.png";
        row.back = Routes::menu;
        row.path = "/app/addJubao.php";
        row.body = FormConfig::Body::Complaint;
        row.complaintFontSizes = true;
        return row;
    }();
    return config;
}

eng::Scene* JubaoSence::createScene() { return makeSceneWith<JubaoSence>(); }

JubaoSence* JubaoSence::create() { return eng::createAndInit<JubaoSence>(); }
