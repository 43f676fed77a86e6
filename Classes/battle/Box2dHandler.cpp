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
    m_groundEnd = 2 * visibleWidth / PTM_RATIO;
    edge.SetTwoSided(b2Vec2(0, kGroundY), b2Vec2(m_groundEnd, kGroundY));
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
    // Pieces flown by hand go back to Box2D before they can come near the ground.
    for (b2Body* b = m_world->GetBodyList(); b; b = b->GetNext())
        if (!b->IsEnabled() && spriteOf(b) && nearGround(b))
            b->SetEnabled(true);
    // A world with nothing awake cannot change: the ground never moves and a resting piece is woken
    // only by a scroll. Skipping the step spares Box2D's own profile its dozen clock reads.
    const bool step = anyAwake();
    if (step) {
        m_world->Step(kStep, kIterations, kIterations);
        m_world->ClearForces();
    }
    for (b2Body* b = m_world->GetBodyList(); b; b = b->GetNext()) {
        B2Sprite* s = spriteOf(b);
        if (!s)
            continue;
        if (!b->IsEnabled()) {
            fly(b, s);
            continue;
        }
        if (!step || !b->IsAwake())
            continue;
        s->setPosition(b->GetPosition().x * PTM_RATIO, b->GetPosition().y * PTM_RATIO);
        // The pictures turn at half the physical rate.
        s->setRotation(-0.5f * b->GetAngle() * 180.f / b2_pi);
        restIfStill(b, s);
        takeOff(b);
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

bool Box2dHandler::anyAwake() const
{
    for (const b2Body* b = m_world->GetBodyList(); b; b = b->GetNext())
        if (b != m_ground && b->IsAwake() && b->IsEnabled())
            return true;
    return false;
}

void Box2dHandler::restIfStill(b2Body* body, B2Sprite* sprite)
{
    // A pushed piece may not sleep (a second blast must not push it again), and nothing but a scroll
    // moves it once it lies still: no other piece touches it, and the ground is static. So it is put
    // to rest by hand, by Box2D's own test for sleep, and keeps its "no sleeping" flag for the blasts.
    const float v = body->GetLinearVelocity().LengthSquared(), w = body->GetAngularVelocity();
    if (v > b2_linearSleepTolerance * b2_linearSleepTolerance ||
        w * w > b2_angularSleepTolerance * b2_angularSleepTolerance) {
        sprite->stillTime = 0;
        return;
    }
    sprite->stillTime += kStep;
    if (sprite->stillTime >= b2_timeToSleep)
        body->SetAwake(false);
}

// A piece high above the ground, or beyond its ends, touches nothing: each step Box2D only adds
// gravity and moves it, at the cost of an island, the broad phase and half a dozen clock reads for its
// profile. Such a piece is taken out of the step (its body disabled, so it keeps its place and
// speed) and flown here with the very same arithmetic, that of b2Island::Solve for a lone body
// without forces or contacts: it follows the same path to the bit, and goes back to Box2D before it
// may come near the ground. Only pushed pieces are flown (a blast skips them wherever they are), and
// only those whose centre of mass is their origin, so that SetTransform keeps the exact centre.

bool Box2dHandler::nearGround(const b2Body* body) const
{
    B2Sprite* sprite = spriteOf(body);
    if (!sprite)
        return true;
    if (sprite->reach < 0) {
        const b2Fixture* fixture = body->GetFixtureList();
        const b2Shape* shape = fixture ? fixture->GetShape() : nullptr;
        if (!shape || fixture->GetNext())
            return true;
        if (shape->GetType() == b2Shape::e_circle) {
            sprite->reach = shape->m_radius + static_cast<const b2CircleShape*>(shape)->m_p.Length();
        } else if (shape->GetType() == b2Shape::e_polygon) {
            const auto* polygon = static_cast<const b2PolygonShape*>(shape);
            float r = 0;
            for (int i = 0; i < polygon->m_count; ++i)
                r = std::fmax(r, polygon->m_vertices[i].Length());
            sprite->reach = r + polygon->m_radius;
        } else {
            return true;
        }
    }
    const float reach = sprite->reach;
    // Two steps of travel towards the ground line and a quarter of a metre to spare: a contact
    // matters from a centimetre on, and Box2D finds it within the step that closes the gap.
    const b2Vec2 c = body->GetWorldCenter(), v = body->GetLinearVelocity();
    const float fall = m_world->GetGravity().Length() * kStep;
    const float towards = c.y >= kGroundY ? -v.y : v.y;
    const float vertical = reach + 2 * (std::fmax(towards, 0.f) + fall) * kStep + 0.25f;
    const float horizontal = reach + 2 * (std::fabs(v.x) + fall) * kStep + 0.25f;
    return c.x + horizontal >= 0 && c.x - horizontal <= m_groundEnd && std::fabs(c.y - kGroundY) <= vertical;
}

void Box2dHandler::takeOff(b2Body* body)
{
    if (!body->IsAwake() || body->IsSleepingAllowed() || body->GetLocalCenter().x != 0 ||
        body->GetLocalCenter().y != 0 || nearGround(body))
        return;
    body->SetEnabled(false);
}

void Box2dHandler::fly(b2Body* body, B2Sprite* sprite) const
{
    // b2Island::Solve, term by term: forces are cleared every step and no torque is ever applied.
    const float h = kStep;
    const b2Vec2 gravity = m_world->GetGravity();
    const float mass = body->GetMass();
    const float hInvMass = h * (mass > 0 ? 1.0f / mass : 0.0f);
    const float scaledMass = body->GetGravityScale() * mass;
    b2Vec2 c = body->GetWorldCenter();
    float a = body->GetAngle();
    b2Vec2 v = body->GetLinearVelocity();
    float w = body->GetAngularVelocity();
    v.x += hInvMass * (scaledMass * gravity.x + 0.0f);
    v.y += hInvMass * (scaledMass * gravity.y + 0.0f);
    w += 0.0f;
    v *= 1.0f / (1.0f + h * body->GetLinearDamping());
    w *= 1.0f / (1.0f + h * body->GetAngularDamping());
    const b2Vec2 translation = h * v;
    if (b2Dot(translation, translation) > b2_maxTranslationSquared)
        v *= b2_maxTranslation / translation.Length();
    const float rotation = h * w;
    if (rotation * rotation > b2_maxRotationSquared)
        w *= b2_maxRotation / b2Abs(rotation);
    c += h * v;
    a += h * w;
    // The centre of mass is the origin: the position is the centre, exactly.
    body->SetTransform(c, a);
    body->SetLinearVelocity(v);
    body->SetAngularVelocity(w);
    sprite->setPosition(c.x * PTM_RATIO, c.y * PTM_RATIO);
    sprite->setRotation(-0.5f * a * 180.f / b2_pi);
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
    sprite->reach = -1; // measured again by nearGround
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
        // Standing up, or carried past the ground's end, a resting piece moves again.
        b->SetAwake(true);
        if (B2Sprite* s = spriteOf(b))
            s->stillTime = 0;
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
