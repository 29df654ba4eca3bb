// The feedback sent earlier, shown again for correction and sent anew.
#pragma once
#include <string>

#include "personal/FormSence.h"

class AccountUpdateSence : public FormSence {
public:
    static const FormConfig& form();
    static eng::Scene* createScene();
    static AccountUpdateSence* create();
    AccountUpdateSence() : FormSence(form()) {}
};
