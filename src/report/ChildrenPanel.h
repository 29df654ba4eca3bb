// The children on the parent's page: a switch showing whose page it is (a tap shows the
// next child's), and behind a button the list where the parent adds a child, renames
// one, changes a picture or removes one after a confirmation that names the child.
// Switching the page makes that child the one playing until the parent leaves the page,
// when the child who was playing before is back.
#pragma once
#include <string>
#include <vector>

#include "common/SceneBase.h"
#include "engine/ui/EditBox.h"

class ChildrenPanel : public eng::Node, public eng::ui::EditBoxDelegate {
public:
    static ChildrenPanel* create(const SceneBase& page);
    // True when the panel took the touch (the page then does nothing with it).
    bool touchBegan(const eng::Vec2& p);
    // The page is left: the child who was playing when it opened plays on.
    static void pageLeft();

    void openManager();
    void closeManager();
    // The typed name as a new child, or as the new name of the child in `folder`.
    void addTyped();
    void renameTo(int folder);
    void nextPicture(int folder);
    void askRemove(int folder);
    void confirmRemove();
    void showChild(int folder);  // the page of that child

    bool isManagerShown() const { return managerShown; }
    bool isConfirmShown() const { return confirmFolder >= 0; }
    eng::Sprite* getOpenButton() const { return openBtn; }
    eng::Sprite* getSwitchButton() const { return switchBtn; }
    eng::ui::EditBox* getNameBox() const { return nameBox; }
    eng::Label* getMessage() const { return message; }
    eng::Label* getConfirmText() const { return confirmText; }
    struct Row {
        int folder;
        eng::Sprite* face;
        eng::Label* name;
        eng::Sprite* rename;
        eng::Sprite* remove;
    };
    const std::vector<Row>& rows() const { return rows_; }
    eng::Sprite* getAddButton() const { return addBtn; }
    eng::Sprite* getConfirmButton() const { return confirmYes; }
    eng::Sprite* getKeepButton() const { return confirmNo; }

    void editBoxReturn(eng::ui::EditBox*) override { addTyped(); }

private:
    void buildSwitch();
    void buildManager();
    void refreshRows();
    void say(const std::string& textKey);
    eng::Sprite* sprite(eng::Node* parent, const std::string& file, float x, float y, float factor);
    eng::Label* label(eng::Node* parent, const std::string& text, float size, float x, float y,
                      const eng::Color4B& color);
    eng::Sprite* textButton(eng::Node* parent, const std::string& file, const std::string& textKey, float x, float y);

    const SceneBase* page = nullptr;
    eng::Sprite* openBtn = nullptr;
    eng::Sprite* switchBtn = nullptr;
    eng::Node* manager = nullptr;
    eng::Node* rowsNode = nullptr;
    std::vector<Row> rows_;
    eng::ui::EditBox* nameBox = nullptr;
    eng::Sprite* addBtn = nullptr;
    eng::Sprite* closeBtn = nullptr;
    eng::Label* message = nullptr;
    eng::Node* confirm = nullptr;
    eng::Label* confirmText = nullptr;
    eng::Sprite* confirmYes = nullptr;
    eng::Sprite* confirmNo = nullptr;
    std::vector<eng::Node*> hiddenPage;  // the page's own nodes, put away under the list
    bool managerShown = false;
    int confirmFolder = -1;
};
