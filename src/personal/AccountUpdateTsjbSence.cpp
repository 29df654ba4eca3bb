/*
 * Supplies the values for correcting a complaint, with two boxes where the feedback correction has
 * one; FormSence builds the screen from them and sends the result.
 */
#include "personal/AccountUpdateTsjbSence.h"

const FormConfig& AccountUpdateTsjbSence::form() {
    static const FormConfig config = [] {
        FormConfig row;
        row.background = "comment_update_bg.png";
        row.titleKey = "update_acount_btn_tsjb";
        row.titleKeyY = 73;
        // The prefill key is the one a Complaint commit writes, so the box opens with the text
        // last sent.
        row.content = {true, 516, 216, "comment_editbox_bg.png", "tousujubao_hit_content", 25, 500, false, 50, 45, 0.8f, false,
                       "user_jubao_content"};
        // Hidden, yet still created and prefilled: commitRequest reads the contact from this box,
        // so without it an empty contact would be stored and sent.
        row.contact = {true, 516, 60, "comment_editbox_contact_bg.png", "tousujubao_hit_contact", 25, 30, true, 50, 26, 0.8f,
                       true, "user_jubao_contact"};
        row.commitImage = "comment_update_btn_ok.png";
        row.commitX = 30;
        row.leaveX = 70;
        row.dialogBackground = "comment_update_dialog_bg.png";
        row.dialogBackgroundY = 50;
        row.dialogBackY = 40;
        row.back = Routes::correctionHub;
        row.path = "/app/accountUpdateTsjb.php";
        row.body = FormConfig::Body::Complaint;
        row.complaintFontSizes = true;
        return row;
    }();
    return config;
}

eng::Scene* AccountUpdateTsjbSence::createScene() { return makeSceneWith<AccountUpdateTsjbSence>(); }

AccountUpdateTsjbSence* AccountUpdateTsjbSence::create() { return eng::createAndInit<AccountUpdateTsjbSence>(); }
