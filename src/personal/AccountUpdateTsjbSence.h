// The complaint sent earlier, shown again for correction; the stored contact goes out
// again with it.
#pragma once
#include <string>

#include "personal/FormSence.h"

class AccountUpdateTsjbSence : public FormSence {
public:
    static const FormConfig& form();
    static eng::Scene* createScene();
    static AccountUpdateTsjbSence* create();
    AccountUpdateTsjbSence() : FormSence(form()) {}
};
