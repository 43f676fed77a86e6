#!/usr/bin/python3
"""Writes the shared dialogs' UI layouts under Resources/UIStudio/ (format: docs/ui-layout.md).

Each dialog is a modal full-window root holding one panel centred on the window ("dialog_panel"), so that
child positions are measured from the dialog's centre, as the screens that move widgets expect (the
revive dialog's "button_no" goes to y -220, the task dialog's story label sits at (-20, -120)). The
appear and disappear actions pop that panel in and out. Pictures are placeholder files under
"UIStudio/image/", listed in tools/catalogue/frames.json.
Usage: tools/gen_layouts.py [--out DIR] [--check]
"""
import argparse
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
IMG = "UIStudio/image/"


def pic(name):
    return {"file": IMG + name}


def panel(name, pos, children, size=(0, 0), **extra):
    w = {"type": "Panel", "name": name, "position": list(pos), "size": list(size), "children": children}
    w.update(extra)
    return w


def image(name, file, pos, visible=True, **extra):
    w = {"type": "ImageView", "name": name, "position": list(pos), "image": pic(file)}
    if not visible:
        w["visible"] = False
    w.update(extra)
    return w


def label(name, text, pos, size=20, box=None, h="center", v="center", colour=None, **extra):
    w = {"type": "Label", "name": name, "position": list(pos), "text": text, "fontSize": size, "hAlign": h,
         "vAlign": v}
    if box:
        w["size"] = list(box)
    if colour:
        w["color"] = list(colour)
    w.update(extra)
    return w


def button(name, file, pos, title="", size=22, pressed=None, **extra):
    w = {"type": "Button", "name": name, "position": list(pos), "normal": pic(file),
         "title": {"text": title, "fontSize": size}}
    if pressed:
        w["pressed"] = pic(pressed)
    w.update(extra)
    return w


def bar(name, file, pos, **extra):
    w = {"type": "LoadingBar", "name": name, "position": list(pos), "image": pic(file), "percent": 100}
    w.update(extra)
    return w


def pop(name, widget="dialog_panel"):
    """The panel pops in (appear) or shrinks away (disappear) in 0.3 s."""
    if name.endswith("appear") and not name.endswith("disappear") and not name.endswith("disapear"):
        keys = [{"time": 0.0, "scale": [0.3, 0.3], "opacity": 0, "visible": True, "ease": "out", "rate": 3},
                {"time": 0.3, "scale": [1.0, 1.0], "opacity": 255}]
    else:
        keys = [{"time": 0.0, "scale": [1.0, 1.0], "opacity": 255, "ease": "in", "rate": 3},
                {"time": 0.3, "scale": [0.3, 0.3], "opacity": 0},
                {"time": 0.31, "visible": False}]
    return {"name": name, "tracks": [{"widget": widget, "keyframes": keys}]}


def dialog(children, actions, modal=True, root_children=None):
    root = panel("root", (0, 0), (root_children or []) + [panel("dialog_panel", (480, 320), children)],
                 size=(960, 640))
    return {"format": "zge-ui-layout", "version": 1, "modal": modal, "root": root,
            "actions": [pop(a) for a in actions]}


def score_scene():
    # The score screen after a win. Not modal: the settlement layer itself takes every touch. Positions
    # follow the code's digits (x 540, rows 263 / 318 / 373 from the top) and stars (y 140 / 115 / 140);
    # the board is centred where the score animation's frame stands.
    def top(y):
        return 640 - y
    rows = [("zdlj", "zdlj_number", 263), ("xmjs", "xmjs_number", 318), ("jljb", "jljb_number", 373)]
    captions = []
    for caption, number, y in rows:
        captions += [label(caption, "", (410, top(y)), 26, box=(220, 40), h="right"),
                     label(number, "0", (600, top(y)), 26)]
    stars = []
    for i, (x, y) in enumerate(((328, 140), (480, 115), (632, 140))):
        stars += [image("score_star_bg%d" % (i + 1), "score_star_empty.png", (x, top(y))),
                  image("score_star0%d" % (i + 1), "score_star.png", (x, top(y)))]
    board = panel("score_panel", (0, 0), [
        image("score_bg", "score_bg.png", (480, 320)),
        image("score_word", "score_word.png", (480, 590)),
        image("score_arrows01", "score_arrow.png", (250, 340)),
        image("score_arrows02", "score_arrow.png", (710, 340), scale=[-1, 1]),
    ] + stars + captions + [
        label("Label_11", "", (480, 210), 24),
        image("score_money", "dialog_gold.png", (395, 160)),
        label("score_label2", "0", (455, 160), 32),
        image("score_diamond", "dialog_diamond.png", (545, 160)),
        label("score_label", "0", (600, 160), 32),
        label("score_time", "", (480, 160), 30),
    ], size=(960, 640))
    root = panel("root", (0, 0), [board], size=(960, 640))
    return {"format": "zge-ui-layout", "version": 1, "modal": False, "root": root,
            "actions": [pop("score_appear", "score_panel"), pop("score_disappear", "score_panel")]}


def revive_dialog():
    # The 5-second revive offer: price, countdown bar with its moving light, pay and video buttons.
    return dialog([
        image("dialog_bg", "dialog_bg.png", (0, -30)),
        label("dialog_label01", "Revive?", (0, 150), 26, box=(460, 80)),
        image("dialog_pic01", "dialog_diamond.png", (-50, 75)),
        label("dialog_label02", "x10", (20, 75), 30),
        image("dialog_pic02", "dialog_video.png", (90, 75)),
        image("dialog_start", "dialog_start.png", (0, 75)),
        image("dialog_bar_bg", "dialog_bar_bg.png", (0, 10)),
        bar("dialog_bar01", "dialog_bar.png", (0, 10)),
        image("dialog_light", "dialog_light.png", (176, 10)),
        button("button_yes", "btn_yellow.png", (0, -120), "  OK", 32),
        button("button_no", "btn_blue.png", (0, -120), "  Video", 24),
    ], ["dialog_appear", "dialog_disappear"])


def common_dialog():
    # The shared notice and question dialog of the battle, cover, shop and material pages.
    return dialog([
        image("dialog_bg", "dialog_bg.png", (0, -20)),
        image("pic01", "dialog_head.png", (-200, 150)),
        image("pic02", "dialog_star.png", (200, 150)),
        image("dialog_pic02", "dialog_video.png", (0, 150)),
        label("label_word", "", (0, 70), 24, box=(440, 150)),
        image("diamond", "dialog_diamond.png", (-40, -40)),
        label("label_number", "x0", (30, -40), 26),
        image("dialog_yesbg", "btn_shadow.png", (-120, -150)),
        image("dialog_nobg", "btn_shadow.png", (120, -150)),
        button("button_yes", "btn_yellow.png", (-120, -150), "  OK", 22),
        button("button_no", "btn_blue.png", (120, -150), "  Cancel", 22),
        button("button_yes02", "btn_yellow.png", (0, -150), "  OK", 22),
    ], ["dialog_appear", "dialog_disappear"])


def lack_dialog():
    # Not enough energy or stars for a level: refill, waive, watch a video or cancel.
    return dialog([
        image("dialog_bg", "dialog_bg.png", (0, -20)),
        image("dialog_head", "dialog_head.png", (0, 160)),
        label("dialog02_label01", "", (0, 110), 22, box=(440, 70)),
        image("dialog02_star", "dialog_star.png", (-40, 50)),
        label("dialog02_label02", "x0", (30, 50), 22),
        label("dialog_label01", "", (0, 0), 22, box=(440, 50)),
        image("dialog_diamond", "dialog_diamond.png", (-150, 0)),
        label("dialog_label02", "", (150, 0), 22),
        image("dialog_bar02", "dialog_bar_bg.png", (0, -50)),
        bar("dialog_bar01", "dialog_bar.png", (0, -50)),
        image("dialog_light", "dialog_light.png", (176, -50)),
        button("button_start", "btn_yellow.png", (-120, -130), "  Start", 18),
        button("button_no02", "btn_blue.png", (120, -130), "  Cancel", 18),
        button("button_no", "btn_video.png", (0, -130), "  Video", 18),
    ], ["dialog02_appear", "dialog02_disappear"])


def task_dialog():
    # A level's task, story and rewards before it starts.
    return dialog([
        image("target_bg", "target_bg.png", (0, 0)),
        button("target_close", "btn_close.png", (255, 215)),
        label("lv_number", "1", (-250, 215), 30),
        label("label_name", "", (0, 215), 26, box=(400, 40)),
        label("name_target", "Task", (-200, 170), 22),
        label("label_target", "", (40, 170), 20, box=(380, 60), h="left"),
        label("name_story", "Story", (-200, 100), 22),
        label("label_story", "", (-20, -120), 16, box=(260, 300), h="left", v="top", font="Arial.ttf"),
        label("name_award", "Reward", (180, 100), 22),
        image("target_diamond", "dialog_diamond.png", (150, 50)),
        label("label_diamond", "x 0", (215, 50), 20),
        image("target_money", "dialog_gold.png", (150, 0)),
        label("label_money", "x 0", (215, 0), 20),
        image("target_havePullDown", "target_passed.png", (180, 25)),
        label("label_fall", "Recommended", (180, -55), 20),
        button("button_add01", "btn_item.png", (130, -110)),
        image("target_pic1", "target_item.png", (130, -110)),
        button("button_add02", "btn_item.png", (230, -110)),
        image("target_pic2", "target_item.png", (230, -110)),
        button("button_go", "btn_yellow.png", (180, -200), "GO", 30),
    ], ["target_appear", "target_disappear"])


def day_dialog():
    # The daily login gift: seven days, today's highlighted, a claim button and a close button.
    days = []  # seven cells across a wider board than the other dialogs
    for d in range(1, 8):
        x = -270 + (d - 1) * 90
        days += [image("day%d" % d, "day_cell.png", (x, 20)),
                 image("blue%d" % d, "day_gem.png", (x, 40)),
                 image("day_yilingqu_%d" % d, "award_later.png", (x, -20)),
                 # each day's reward text wraps inside its own cell
                 label("label%d" % d, "Day %d" % d, (x, 100), 14, box=(84, 48))]
    return dialog([image("day_bg", "day_bg.png", (0, -20)),
                   image("title", "award_title_en.png", (0, 170)),
                   button("close", "btn_close.png", (320, 190))] + days +
                  [button("button", "btn_yellow.png", (0, -150), "Claim", 28)],
                  ["day_appear", "day_disapear"])


def teach_panel():
    # The guide's text panel. Not modal: the guide decides which touches pass, so the panel takes none.
    # Placement 0 lifts it to the top of the window, placement 1 lowers it to the middle.
    root = panel("root", (0, 0), [
        image("teach_board", "teach_board.png", (540, 430)),
        image("teach_char", "teach_char.png", (170, 430)),
        label("label", "", (560, 430), 18, h="left", v="center", sizePercent=[0.5, 0.4]),
    ], size=(960, 640))
    appear = {"name": "teach_appear", "tracks": [
        {"widget": w, "keyframes": [{"time": 0.0, "opacity": 0, "ease": "out", "rate": 3},
                                    {"time": 0.25, "opacity": 255}]}
        for w in ("teach_board", "teach_char", "label")]}
    return {"format": "zge-ui-layout", "version": 1, "modal": False, "root": root, "actions": [appear]}


def hp_bar():
    # The battle's life bar over the weapon slots; the light rides on the bar's right end and moves
    # 2 x (128 - 128 r) to the left. The window-wide root takes no touches.
    root = panel("root", (0, 0), [
        image("hp_bg", "hp_bg.png", (258, 612)),
        bar("hp_blood", "hp_blood.png", (258, 612)),
        image("hp_light", "hp_light.png", (386, 612)),
    ], size=(960, 640))
    return {"format": "zge-ui-layout", "version": 1, "modal": False, "root": root, "actions": []}


def skill_dialog():
    # A hero's skill now and at the next level, the gold it takes, confirm and close.
    return dialog([
        image("dialog_bg", "dialog_bg.png", (0, -20)),
        label("skill_title", "", (0, 160), 26, box=(440, 40)),
        label("skill_level_now", "Lv 1", (-120, 110), 22),
        label("skill_level_next", "Lv 2", (120, 110), 22),
        label("skill_desc_now", "", (-120, 30), 16, box=(200, 110), font="Arial.ttf"),
        label("skill_desc_next", "", (120, 30), 16, box=(200, 110), font="Arial.ttf"),
        image("skill_money", "dialog_gold.png", (-30, -60)),
        label("skill_price", "0", (30, -60), 24),
        button("button_yes", "btn_yellow.png", (-120, -150), "Confirm", 22),
        button("button_no", "btn_blue.png", (120, -150), "Close", 22),
    ], ["skill_appear", "skill_disappear"])


def about_panel():
    # The about panel over the main menu: a board, the guide's figure and the text beside it. The code
    # shifts the whole group right on wider windows and gives "Label_5" its width, so the label is
    # centred where its box should stand on the design window.
    root = panel("root", (0, 0), [
        image("Image_1", "about_bg.png", (480, 320)),
        image("Image_3", "teach_char.png", (290, 310)),
        label("Label_5", "", (560, 320), 25, box=(260, 330), h="left", v="center"),
        button("Button_6", "btn_close.png", (770, 500)),
    ], size=(960, 640))
    return {"format": "zge-ui-layout", "version": 1, "modal": True, "root": root, "actions": []}


def pause_panel():
    # The battle's pause screen: continue, or leave to the level-select map.
    return {"format": "zge-ui-layout", "version": 1, "modal": True,
            "root": panel("root", (0, 0), [panel("pause_panel", (480, 320), [
                image("pause_back", "dialog_bg.png", (0, 0), visible=False),
                button("pause_goon", "btn_yellow.png", (0, -50), "    Continue", 32),
                button("pause_restart", "btn_blue.png", (0, -150), "    Map", 32),
            ])], size=(960, 640)),
            "actions": [pop("pause_appear", "pause_panel"), pop("pause_disappear", "pause_panel")]}


def fail_panel():
    # A lost level: back to the level-select map.
    return {"format": "zge-ui-layout", "version": 1, "modal": True,
            "root": panel("root", (0, 0), [panel("fail_panel", (480, 320), [
                button("fail_restart", "btn_yellow.png", (-120, -200), "     Retry", 32),
                button("fail_back", "btn_blue.png", (0, -200), "     Map", 32),
            ])], size=(960, 640)),
            "actions": [pop("fail_appear", "fail_panel")]}


LAYOUTS = {
    "UIStudio/hp.json": hp_bar,
    "UIStudio/scoreScene.json": score_scene,
    "UIStudio/reviveDialog.json": revive_dialog,
    "UIStudio/dialogScene.json": common_dialog,
    "UIStudio/dialogScene02.json": lack_dialog,
    "UIStudio/targetScene.json": task_dialog,
    "UIStudio/day.json": day_dialog,
    "UIStudio/teach.json": teach_panel,
    "UIStudio/skillScene.json": skill_dialog,
    "UIStudio/about.json": about_panel,
    "UIStudio/pauseScene.json": pause_panel,
    "UIStudio/fail.json": fail_panel,
}


def render(doc):
    return json.dumps(doc, indent=1, ensure_ascii=False) + "\n"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", default=os.path.join(ROOT, "Resources"))
    ap.add_argument("--check", action="store_true")
    args = ap.parse_args()
    stale = []
    for rel, make in sorted(LAYOUTS.items()):
        text = render(make())
        path = os.path.join(args.out, rel)
        if args.check:
            if not os.path.exists(path) or open(path, encoding="utf-8").read() != text:
                stale.append(rel)
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
    if args.check:
        for rel in stale:
            print("gen_layouts: %s differs from the generator" % rel)
        return 1 if stale else 0
    print("gen_layouts: %d layouts" % len(LAYOUTS))
    return 0


if __name__ == "__main__":
    sys.exit(main())
