#include "battle/Box2dHandler.h"

#include "battle/B2Sprite.h"
#include "ZombileTools/TimeTools.h"

#include "zge/Director.h"
#include "zge/DumpWriter.h"

#include <cmath>

namespace {
constexpr float kStep = 0.025f;
constexpr int kIterations = 8;
constexpr float kGroundY = 120.f / PTM_RATIO;
} // namespace

Box2dHandler* Box2dHandler::create() { return zge::createNode<Box2dHandler>(); }

Box2dHandler::~Box2dHandler()
{
    // Each body's sprite was kept for as long as the body lived.
    if (!m_world)
        return;
    for (b2Body* b = m_world->GetBodyList(); b; b = b->GetNext())
        if (B2Sprite* s = spriteOf(b)) {
            s->setB2Body(nullptr);
            s->release();
        }
}

bool Box2dHandler::init()
{
    if (!zge::Node::init())
        return false;
    setName("Box2dHandler");
    m_world = std::make_unique<b2World>(b2Vec2(0, -20));
    m_world->SetAllowSleeping(true);
    m_world->SetContinuousPhysics(true);
    m_world->SetContactListener(this);

    const float visibleWidth = zge::Director::getInstance()->getWinSize().width;
    b2BodyDef groundDef;
    groundDef.position.Set(0, 0);
    m_ground = m_world->CreateBody(&groundDef);
    b2EdgeShape edge;
    edge.SetTwoSided(b2Vec2(0, kGroundY), b2Vec2(2 * visibleWidth / PTM_RATIO, kGroundY));
    b2FixtureDef groundFixture;
    groundFixture.shape = &edge;
    groundFixture.density = 0;
    m_ground->CreateFixture(&groundFixture);

    m_debugDraw.SetFlags(0);
    m_world->SetDebugDraw(&m_debugDraw);
    scheduleUpdate();
    return true;
}

B2Sprite* Box2dHandler::spriteOf(const b2Body* body)
{
    return reinterpret_cast<B2Sprite*>(const_cast<b2Body*>(body)->GetUserData().pointer);
}

void Box2dHandler::registerlayerBund(zge::Node* objectLayer, zge::Node* frontLayer, int mapType)
{
    m_objectLayer = objectLayer;
    m_frontLayer = frontLayer;
    m_mapType = mapType;
}

void Box2dHandler::update(float)
{
    // Most frames have no debris at all: the ground alone cannot move, and a step costs a dozen
    // clock reads for Box2D's own profile.
    if (m_world->GetBodyCount() <= 1)
        return;
    m_world->Step(kStep, kIterations, kIterations);
    m_world->ClearForces();
    for (b2Body* b = m_world->GetBodyList(); b; b = b->GetNext()) {
        B2Sprite* s = spriteOf(b);
        if (!s)
            continue;
        s->setPosition(b->GetPosition().x * PTM_RATIO, b->GetPosition().y * PTM_RATIO);
        // The pictures turn at half the physical rate.
        s->setRotation(-0.5f * b->GetAngle() * 180.f / b2_pi);
    }
    const int32_t now = millisecondNow();
    for (b2Body* b = m_world->GetBodyList(); b;) {
        b2Body* next = b->GetNext();
        B2Sprite* s = spriteOf(b);
        if (s && s->getIsDead()) {
            s->latestCheckTime = now;
            if (elapsedMs(now, s->createTime) > kDebrisLifeMs) {
                if (m_mapType == 0)
                    removeChildAndBox2dBodySafely(s->getIsShell() ? m_frontLayer : m_objectLayer, s);
                else if (m_mapType == 1)
                    removeChildAndBox2dBodySafely(m_objectLayer, s);
            }
        }
        b = next;
    }
}

void Box2dHandler::draw(zge::Renderer* renderer, const zge::AffineTransform& world)
{
    zge::Node::draw(renderer, world);
    m_world->DebugDraw();
}

void Box2dHandler::addBodyForSprite(B2Sprite* sprite)
{
    if (!sprite)
        return;
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(sprite->getPositionX() / PTM_RATIO, sprite->getPositionY() / PTM_RATIO);
    def.userData.pointer = reinterpret_cast<uintptr_t>(sprite);
    def.allowSleep = true;
    b2Body* body = m_world->CreateBody(&def);
    sprite->retain(); // released with the body
    sprite->setB2Body(body);
    sprite->setIsDead(true);
    sprite->createTime = millisecondNow();
    b2MassData mass;
    mass.mass = 1;
    mass.center.Set(0.1f, 0.1f);
    mass.I = 0;
    body->SetMassData(&mass);
}

void Box2dHandler::addFixtureForSprite(B2Sprite* sprite, double density, float friction, float restitution, bool box)
{
    if (!sprite || !sprite->getB2Body())
        return;
    const zge::Size size = sprite->getContentSize();
    b2PolygonShape polygon;
    b2CircleShape circle;
    b2FixtureDef def;
    if (box) {
        // Box2D refuses a box without area; an empty picture still gets a small one.
        polygon.SetAsBox(std::fmax(size.width / 64.f, 0.05f), std::fmax(size.height / 64.f, 0.05f));
        def.shape = &polygon;
    } else {
        circle.m_radius = std::fmax(size.width / 64.f, 0.05f);
        def.shape = &circle;
    }
    def.density = static_cast<float>(density);
    def.friction = friction;
    def.restitution = restitution;
    def.isSensor = false;
    def.filter.categoryBits = 1;
    def.filter.maskBits = 0xFFFF;
    def.filter.groupIndex = -2; // fragments never hit each other, only the ground
    sprite->getB2Body()->CreateFixture(&def);
}

void Box2dHandler::removeChildAndBox2dBodySafely(zge::Node* parent, B2Sprite* sprite)
{
    if (!sprite)
        return;
    bool kept = false;
    for (b2Body* b = m_world->GetBodyList(); b; b = b->GetNext())
        if (spriteOf(b) == sprite) {
            m_world->DestroyBody(b);
            sprite->setB2Body(nullptr);
            kept = true;
            break;
        }
    if (parent && sprite->getParent() == parent)
        parent->removeChild(sprite, true);
    if (kept)
        sprite->release();
}

void Box2dHandler::updateBox2dPosition(float dx)
{
    if (m_mapType != 1)
        return;
    for (b2Body* b = m_world->GetBodyList(); b; b = b->GetNext()) {
        if (b == m_ground)
            continue;
        const b2Vec2 p = b->GetPosition();
        b->SetTransform(b2Vec2(p.x + dx / PTM_RATIO, p.y), 0);
    }
}

int Box2dHandler::countSprites(bool shells) const
{
    int n = 0;
    for (const b2Body* b = m_world->GetBodyList(); b; b = b->GetNext())
        if (const B2Sprite* s = spriteOf(b))
            n += s->getIsShell() == shells ? 1 : 0;
    return n;
}

int Box2dHandler::debrisCount() const { return countSprites(false); }
int Box2dHandler::shellCount() const { return countSprites(true); }

void Box2dHandler::dumpFields(zge::DumpWriter& w) const
{
    zge::Node::dumpFields(w);
    w.field("debris", debrisCount());
    w.field("shells", shellCount());
    w.field("gravityY", static_cast<double>(m_world->GetGravity().y));
}

// Box2D times every step, island and solver pass for a profile the game never reads, a dozen clock
// reads a frame and a sixth of a headless level. The library calls its timer through the dynamic
// linker, so these definitions take its place; the world's results do not depend on them.
b2Timer::b2Timer() : m_start_sec(0), m_start_usec(0) {}
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const { return 0.f; }
