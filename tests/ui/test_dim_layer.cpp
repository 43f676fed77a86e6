// The dim layer under pop-ups swallows every touch that begins anywhere on the screen.
#include "ui/ZD_LayerColor.h"

#include "../engine/UiTestSupport.h"

#include "zge/Menu.h"

#include <gtest/gtest.h>

class DimLayerTest : public UiTest {};

TEST_F(DimLayerTest, TapAnywhereReachesNothingBelow)
{
    auto* screenBelow = RecordingLayer::create(0, true);
    auto* standardBelow = RecordingLayer::create(0, false);
    auto* menuBelow = RecordingLayer::create(-128, true); // registered before the dim layer, as a screen's menus are
    scene->addChild(standardBelow);
    scene->addChild(screenBelow);
    scene->addChild(menuBelow);
    frames(1);

    ZD_LayerColor* dim = ZD_LayerColor::create(kDimLayerColor);
    ASSERT_NE(dim, nullptr);
    scene->addChild(dim, 2000);
    frames(1);
    EXPECT_EQ(dim->getContentSize(), zge::Director::getInstance()->getWinSize());
    EXPECT_EQ(dim->getDisplayedColor4B(), zge::Color4B(20, 20, 20, 210));

    const float points[][2] = {{1, 1}, {480, 320}, {959, 639}, {0, 639}};
    for (const auto& p : points)
        tap(p[0], p[1]);
    EXPECT_TRUE(screenBelow->events.empty());
    EXPECT_TRUE(standardBelow->events.empty());
    EXPECT_TRUE(menuBelow->events.empty());

    // Once the dim layer is gone the screen takes touches again.
    dim->removeFromParent();
    frames(1);
    tap(480, 320);
    EXPECT_EQ(menuBelow->events.size(), 2u);
}

TEST_F(DimLayerTest, PopupControlsAddedAboveTheDimLayerStillWork)
{
    ZD_LayerColor* dim = ZD_LayerColor::create(kDimLayerColor);
    scene->addChild(dim, 2000);
    auto* popupButton = RecordingLayer::create(-128, true);
    scene->addChild(popupButton, 2001);
    frames(1);
    tap(480, 320);
    EXPECT_EQ(popupButton->events.size(), 2u);
}
