// Scene-graph geometry and ordering, checked through real nodes.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"

using namespace eng;

namespace {

void expectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.getMinX(), x, 1e-3);
    EXPECT_NEAR(r.getMinY(), y, 1e-3);
    EXPECT_NEAR(r.size.width, w, 1e-3);
    EXPECT_NEAR(r.size.height, h, 1e-3);
}

struct BoxCase {
    const char* what;
    Vec2 anchor;
    float scaleX, scaleY, rotX, rotY;
    Rect expected;  // for a 100 x 50 node at (200, 100)
};

}  // namespace

TEST(NodeTransform, BoundingBoxInParentSpace) {
    const BoxCase cases[] = {
        {"bottom-left anchor", {0, 0}, 1, 1, 0, 0, Rect(200, 100, 100, 50)},
        {"centre anchor", {0.5f, 0.5f}, 1, 1, 0, 0, Rect(150, 75, 100, 50)},
        {"separate x and y scale", {0.5f, 0.5f}, 2, 0.5f, 0, 0, Rect(100, 87.5f, 200, 25)},
        {"negative scale mirrors about the anchor", {0, 0}, -1, 1, 0, 0, Rect(100, 100, 100, 50)},
        {"90 degrees clockwise about the centre", {0.5f, 0.5f}, 1, 1, 90, 90, Rect(175, 50, 50, 100)},
        {"90 degrees clockwise about the bottom-left", {0, 0}, 1, 1, 90, 90, Rect(200, 0, 50, 100)},
        {"skew of x alone leans the y axis", {0, 0}, 1, 1, 45, 0, Rect(200, 100, 135.355f, 35.355f)},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.what);
        Node* n = Node::create();
        n->setContentSize(Size(100, 50));
        n->setPosition(200, 100);
        n->setAnchorPoint(c.anchor);
        n->setScaleX(c.scaleX);
        n->setScaleY(c.scaleY);
        n->setRotationSkewX(c.rotX);
        n->setRotationSkewY(c.rotY);
        Rect r = n->getBoundingBox();
        expectRect(r, c.expected.getMinX(), c.expected.getMinY(), c.expected.size.width, c.expected.size.height);
    }
}

TEST(NodeTransform, ClockwiseRotationMovesTheTopToTheRight) {
    Node* n = Node::create();
    n->setContentSize(Size(10, 10));
    n->setRotation(90);
    // The point straight above the origin ends up to its right.
    Vec2 p = n->convertToWorldSpace(Vec2(0, 10));
    EXPECT_NEAR(p.x, 10, 1e-4);
    EXPECT_NEAR(p.y, 0, 1e-4);
}

TEST(NodeTransform, WorldAndNodeSpaceRoundTripThroughNestedParents) {
    Node* root = Node::create();
    root->setPosition(40, 30);
    root->setScale(2, 3);
    Node* mid = Node::create();
    mid->setContentSize(Size(20, 20));
    mid->setAnchorPoint(Vec2(0.5f, 0.5f));
    mid->setPosition(10, 5);
    mid->setRotation(30);
    root->addChild(mid);
    Node* leaf = Node::create();
    leaf->setPosition(7, -4);
    leaf->setScaleX(-1.5f);
    mid->addChild(leaf);

    for (Vec2 world : {Vec2(0, 0), Vec2(123, 45), Vec2(-10, 300)}) {
        Vec2 back = leaf->convertToWorldSpace(leaf->convertToNodeSpace(world));
        EXPECT_NEAR(back.x, world.x, 1e-3);
        EXPECT_NEAR(back.y, world.y, 1e-3);
    }
    // The parent's origin in world space: root translates, then scales mid's offset.
    Vec2 o = mid->convertToWorldSpace(Vec2(10, 10));  // mid's anchor point
    EXPECT_NEAR(o.x, 40 + 2 * 10, 1e-3);
    EXPECT_NEAR(o.y, 30 + 3 * 5, 1e-3);
}

TEST(NodeTransform, LayersPlaceTheirOriginAtThePosition) {
    Layer* layer = Layer::create();
    ASSERT_NE(layer, nullptr);
    const Size win = Director::getInstance()->getWinSize();
    EXPECT_EQ(layer->getContentSize(), win);
    layer->setPosition(10, 20);
    expectRect(layer->getBoundingBox(), 10, 20, win.width, win.height);
    // Scaling still happens about the anchor (the centre), as for any node.
    layer->setPosition(0, 0);
    layer->setScale(0.5f);
    expectRect(layer->getBoundingBox(), win.width / 4, win.height / 4, win.width / 2, win.height / 2);
}

namespace {

// Records the order in which nodes are drawn.
class Probe : public Node {
public:
    static Probe* make(std::vector<int>* log, int id) {
        Probe* p = createAndInit<Probe>();
        p->log_ = log;
        p->id_ = id;
        return p;
    }
    void draw(Renderer*, const AffineTransform&, uint8_t) override { log_->push_back(id_); }

private:
    std::vector<int>* log_ = nullptr;
    int id_ = 0;
};

}  // namespace

TEST(NodeOrder, EqualZOrdersKeepInsertionOrderAndReorderMovesBehindEquals) {
    std::vector<int> drawn;
    Probe* parent = Probe::make(&drawn, 0);
    std::vector<Probe*> kids{parent};
    // Enough equal keys that an unstable sort would be caught mixing them.
    for (int i = 1; i <= 40; ++i) {
        kids.push_back(Probe::make(&drawn, i));
        parent->addChild(kids.back(), i % 2 ? 1 : -1);
    }
    parent->visit(nullptr, AffineTransform::IDENTITY, 255);

    std::vector<int> expected;
    for (int i = 2; i <= 40; i += 2) expected.push_back(i);  // z = -1, before the parent
    expected.push_back(0);
    for (int i = 1; i <= 40; i += 2) expected.push_back(i);
    EXPECT_EQ(drawn, expected);

    // Setting child 3's z again sends it behind its equals, not back to its old place.
    kids[3]->setLocalZOrder(1);
    drawn.clear();
    parent->visit(nullptr, AffineTransform::IDENTITY, 255);
    EXPECT_EQ(drawn.back(), 3);
    EXPECT_EQ(drawn[drawn.size() - 2], 39);
}

TEST(NodeAppearance, OpacityCascadesAndVisibilityCoversAncestors) {
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    a->addChild(b);
    b->addChild(c);
    a->setOpacity(128);
    b->setOpacity(128);
    EXPECT_EQ(c->getDisplayedOpacity(), 64);
    EXPECT_TRUE(c->isVisibleInTree());
    a->setVisible(false);
    EXPECT_FALSE(c->isVisibleInTree());
    EXPECT_TRUE(c->isVisible());
}

TEST(NodeHierarchy, RemovingAChildReleasesItAndIgnoresStrangers) {
    Node* parent = Node::create();
    parent->retain();
    Node* child = Node::create();
    child->retain();  // keep it observable after removal
    parent->addChild(child, 0, 7);
    EXPECT_EQ(parent->getChildByTag(7), child);
    EXPECT_EQ(child->getReferenceCount(), 3u);  // ours, the parent's, the pool's

    Node* stranger = Node::create();
    parent->removeChild(stranger);  // not a child: nothing happens
    parent->addChild(child);        // already has a parent: refused
    EXPECT_EQ(parent->getChildrenCount(), 1u);

    parent->removeChildByTag(7);
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(child->getReferenceCount(), 2u);
    child->release();
    parent->release();
}
