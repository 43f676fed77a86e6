/*
 * Plays one level's appearing animation, then reveals that level's button, number and stars. The
 * pieces are drawn hidden on the parent node while the spine belongs to this layer, so m_pieces
 * holds references to reach them later. A scheduled check waits for the spine to end and then
 * calls showPieces; without a spine they show at once. When the page is rebuilt, detachPieces ends
 * the wait.
 */
#include "screens/animateAppear.h"

#include "data/GameDataTables.h"
#include "saves/GameData.h"
#include "screens/selectGate_backLayer.h"
#include "ui/DrawInfoClass.h"

#include "zge/Director.h"

namespace {

const zge::Color3B kWhite(255, 255, 255);
const zge::Vec2 kCentre(0.5f, 0.5f);

float winHeight() { return zge::Director::getInstance()->getWinSize().height; }

// A missing spine counts as finished, so nothing waits on it forever. Indices count from 0: with
// getzongzhen() at 40, index 39 is the end.
bool reachedLastFrame(BoneSprite* s) { return !s || s->GetSequenceIndex() >= s->getzongzhen() - 1; }

} // namespace

animateAppear* animateAppear::create(zge::Node* parent, zge::Ref*, int kind, int tag, int numberIndex, float x, float y,
                                     int z, zge::MenuCallback handler, int width, int height)
{
    auto* helper = new animateAppear();
    if (!helper->init() ||
        !helper->initAppear(parent, kind, tag, numberIndex, x, y, z, std::move(handler), width, height)) {
        helper->release();
        return nullptr;
    }
    helper->autorelease();
    return helper;
}

bool animateAppear::initAppear(zge::Node* parent, int kind, int tag, int numberIndex, float x, float y, int z,
                               zge::MenuCallback handler, int width, int height)
{
    setName("appear_" + std::to_string(tag));
    // Place 1 matters only for kinds without a case of their own, which get the zombie button
    // here.
    const GateIcon icon = gateIconForKind(kind, 1);
    const std::string json = std::string(icon.spine) + ".json";
    const std::string atlas = std::string(icon.spine) + ".atlas";
    const float h = winHeight();
    m_spine = BoneSprite::CreateSpriteSpine(json.c_str(), atlas.c_str(), static_cast<float>(width),
                                            static_cast<float>(height));
    if (m_spine) {
        m_spine->SetAction("appear02", true, false);
        m_spine->SetDelay(1000);
        // y is measured from the top and flipped here. In a window 640 high, x 88, y 40 and a size
        // of 160 put the spine at 152, 528.
        m_spine->setPosition(x + width / 2.f - 16, h - (y + height / 2.f - 8));
        addChild(m_spine, z);
    }
    zge::Menu* menu = nullptr;
    zge::MenuItemSprite* item = nullptr;
    // The menu carries the level index as its tag; the map's tap handler and levelButton both find
    // the level through it.
    DrawInfoClass::drawMenuGroupCenter(parent, &menu, &item, icon.icon, nullptr, x, y, 1, tag, std::move(handler));
    float buttonWidth = 0;
    if (item) {
        item->setName("level_" + std::to_string(tag));
        buttonWidth = item->getContentSize().width;
    }
    if (menu)
        m_pieces.emplace_back(menu);
    const std::string number = std::to_string(numberIndex + 1);
    zge::Label* label = nullptr;
    DrawInfoClass::DrawInfoClassDrawLabel(parent, &label, number.c_str(), false, x + buttonWidth / 2 + 12, y + 13,
                                          kCentre, 1, kWhite, "reisereise.ttf");
    if (label) {
        label->setName("level_number_" + number);
        m_pieces.emplace_back(label);
    }
    // Empty stars go at z 2 and earned ones at z 3 on the same points, so an earned star covers
    // the empty one beneath it.
    for (int k = 0; k < GATE_STARS_MAX; ++k) {
        zge::Sprite* star = nullptr;
        DrawInfoClass::drawSpriteCenter(parent, &star, "map_bluestar2.png", x + 42 + 22 * k, y + 94, 2);
        if (star)
            m_pieces.emplace_back(star);
    }
    // The tag selects the saved record without a range check, so it has to be a valid level index.
    for (int k = 0; k < drawnGateStars(tag); ++k) {
        zge::Sprite* star = nullptr;
        DrawInfoClass::drawSpriteCenter(parent, &star, "map_bluestar1.png", x + 42 + 22 * k, y + 94, 3);
        if (star)
            m_pieces.emplace_back(star);
    }
    for (auto& piece : m_pieces)
        piece->setVisible(false);
    // This must follow the hiding loop, or the pieces would stay hidden when there is no spine.
    if (!m_spine)
        showPieces();
    else
        schedule(ZGE_SELECTOR(animateAppear::animateAppearAct));
    return true;
}

void animateAppear::animateAppearAct(float)
{
    if (!reachedLastFrame(m_spine))
        return;
    // Unscheduled before the reveal, so the pieces are shown just once.
    unschedule(ZGE_SELECTOR_KEY(animateAppear::animateAppearAct));
    if (m_spine)
        m_spine->setVisible(false);
    showPieces();
}

void animateAppear::showPieces()
{
    for (auto& piece : m_pieces)
        piece->setVisible(true);
}

// Stopping the check first keeps a later tick from ending the animation on a page that is being
// torn down; clearing then drops this layer's references to the pieces.
void animateAppear::detachPieces()
{
    unschedule(ZGE_SELECTOR_KEY(animateAppear::animateAppearAct));
    m_pieces.clear();
}
