// A complaint, reached from the main menu. The contact box is kept but hidden, so the
// contact goes out empty.
#pragma once
#include <string>

#include "personal/FormSence.h"

class JubaoSence : public FormSence {
public:
    static const FormConfig& form();
    static eng::Scene* createScene();
    static JubaoSence* create();
    JubaoSence() : FormSence(form()) {}
};
