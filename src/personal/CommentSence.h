// Feedback from an adult, sent to the service and kept so it can be corrected later.
#pragma once
#include <string>

#include "personal/FormSence.h"

class CommentSence : public FormSence {
public:
    static const std::string packge;  // the app's package identifier, sent with every form
    static const FormConfig& form();
    static eng::Scene* createScene();
    static CommentSence* create();
    CommentSence() : FormSence(form()) {}
};
