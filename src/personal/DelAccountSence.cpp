/*
 * Supplies the values for the deletion request: a notice in place of input boxes, and the Deletion
 * body, which also wipes the stored texts.
 */
#include "personal/DelAccountSence.h"

const FormConfig& DelAccountSence::form() {
    static const FormConfig config = [] {
        FormConfig row;
        row.background = "del_account_bg.png";
        row.titleSprite = "del_account_title.png";
        row.titleSpriteY = 72;
        row.noticeKey = "del_acount_content";
        row.commitImage = "del_account_btn_ok.png";
        // Without a content box no edit can wake the button, so it has to be enabled from the
        // start.
        row.commitEnabledAtStart = true;
        row.leaveImage = "comment_btn_back.png";
        row.dialogBackground = "del_account_dialog_bg.png";
        row.back = Routes::personalCentre;
        row.path = "/app/delAccount.php";
        row.body = FormConfig::Body::Deletion;
        row.soundFollowsMusicSwitch = true;
        return row;
    }();
    return config;
}

eng::Scene* DelAccountSence::createScene() { return makeSceneWith<DelAccountSence>(); }

DelAccountSence* DelAccountSence::create() { return eng::createAndInit<DelAccountSence>(); }
