// The account deletion request: no box to fill in; sending it also forgets the texts
// this device kept.
#pragma once
#include <string>

#include "personal/FormSence.h"

class DelAccountSence : public FormSence {
public:
    static const FormConfig& form();
    static eng::Scene* createScene();
    static DelAccountSence* create();
    DelAccountSence() : FormSence(form()) {}
};
