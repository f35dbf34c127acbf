"""The advertising objects every scene that shows ads holds, and the prefabs they copy: the
ad manager with its ad unit ids and the test switch, the display policy with its loading
overlay and error pop-up, and the dummy rewarded ad of the test ids.

The ids are settings, kept here and nowhere in the code. The test ids are those of the
simulated network's test units; the real ids are the published units of the app.
"""
import os

import output

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
PREFABS = os.path.join(ROOT, "content", "prefabs", "ads")

# Real ads unless a build for testing sets this (the dummy rewarded ad then pays without a video).
ENABLE_TEST_ADS = False

REAL_IDS = {
    "ADMOB_APP_ID": "ca-app-pub-7316250943518170~2186410357",
    "ADMOB_INTERTITIAL_AD_ID": "ca-app-pub-7316250943518170/6043295581",
    "ADMOB_BANNER_AD_ID": "ca-app-pub-7316250943518170/3417132243",
    "ADMOB_BIG_BANNER_AD_ID": "ca-app-pub-7316250943518170/8477887230",
    "ADMOB_REWARDED_AD_ID": "ca-app-pub-7316250943518170/1912478886",
}
TEST_IDS = {
    "ADMOB_APP_ID": "test-app~house-ads",
    "ADMOB_INTERTITIAL_AD_ID": "test/interstitial",
    "ADMOB_BANNER_AD_ID": "test/banner",
    "ADMOB_BIG_BANNER_AD_ID": "test/medium-rectangle",
    "ADMOB_REWARDED_AD_ID": "test/rewarded",
}

# Screen positions: top 0, bottom 1, top-left 2, top-right 3, bottom-left 4, bottom-right 5, centre 6.
BANNER_POS = 1
# Beside the level-cleared and pause windows, clear of their buttons.
RECT_BANNER_POS = 4

WHITE = [1, 1, 1, 1]
INK = [0.1, 0.14, 0.2, 1]


def _rect(pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), stretch=False):
    if stretch:
        return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor),
            "pivot": list(anchor), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def _image(sprite="", color=WHITE, ray=False, sliced=False):
    i = {"type": "Image", "sprite": sprite, "color": color, "raycastTarget": ray}
    if sliced:
        i["imageType"] = "Sliced"
    return i


def _text(s, size, bold=False, color=WHITE):
    return {"type": "Text", "text": s, "fontSize": size, "bold": bold, "color": color,
            "alignment": "MiddleCenter", "raycastTarget": False}


def _canvas(name, order, children):
    return {"name": name, "components": [
        {"type": "Canvas", "sortingOrder": order},
        {"type": "CanvasScaler", "referenceResolution": [1280, 720], "matchWidthOrHeight": 1}],
        "children": children}


def loading_overlay():
    """Covers the screen for the 2 s before an ad: the player sees the ad is coming."""
    return _canvas("Ad Loading Overlay", 900, [
        {"name": "Backdrop", "components": [_rect(stretch=True), _image("", [0.03, 0.05, 0.09, 0.86], ray=True)]},
        {"name": "Card", "components": [_rect((0, 0), (420, 200)), _image("panel", [0.1, 0.14, 0.2, 1], sliced=True)],
         "children": [
             {"name": "Spinner", "components": [
                 _rect((0, 30), (84, 84)), _image("steering_wheel"),
                 {"type": "TweenAnimation", "kind": "LocalRotate", "endValue": [0, 0, -360], "duration": 1.2,
                  "ease": "Linear", "loops": -1, "isRelative": True, "ignoreTimeScale": True}]},
             {"name": "Text", "components": [_rect((0, -54), (380, 44)), _text("Loading ad...", 30, True)]},
         ]},
    ])


def error_popup():
    """A short message when a rewarded video cannot be offered; its text pops as it shows."""
    return _canvas("Ad Error Pop-up", 950, [
        {"name": "Card", "components": [_rect((0, -220), (640, 120)),
                                        _image("panel", [0.9, 0.26, 0.22, 1], sliced=True)],
         "children": [
             {"name": "Icon", "components": [_rect((50, 0), (64, 64), (0, 0.5)), _image("info")]},
             {"name": "Message", "components": [
                 _rect((40, 0), (520, 100)), _text("", 30, True),
                 {"type": "TweenAnimation", "kind": "PunchScale", "endValue": [0.2, 0.2, 0], "duration": 0.5,
                  "autoPlay": False}]},
         ]},
    ])


def dummy_rewarded_ad():
    """The stand-in for a video with the test ids: a countdown, then the reward."""
    return _canvas("Dummy Rewarded Ad", 960, [
        {"name": "Backdrop", "components": [_rect(stretch=True), _image("", [0.05, 0.07, 0.12, 0.95], ray=True)]},
        {"name": "Card", "components": [_rect((0, 0), (700, 260)), _image("panel", WHITE, sliced=True)], "children": [
            {"name": "Coin", "components": [_rect((0, 70), (80, 80)), _image("coin")]},
            {"name": "rewardRemainingTime", "components": [
                _rect((0, -40), (640, 120)), _text("Dummy Rewarded Ad \nReward will be given in 3", 32, True, INK)]},
        ]},
    ])


PREFAB_FILES = {
    "LoadingOverlay": loading_overlay,
    "ErrorPopUp": error_popup,
    "DummyRewardedAd": dummy_rewarded_ad,
}


def write_prefabs():
    for name, make in PREFAB_FILES.items():
        output.write_json(os.path.join(PREFABS, name + ".json"), make())


def objects():
    """The ad manager and the display policy: each keeps the first of its kind in a run and
    the copies in later scenes remove themselves, so any scene can be the first."""
    manager = {"name": "AdmobAdsManager", "components": [{
        "type": "AdmobAdsManager", "enableTestAds": ENABLE_TEST_ADS, "showBannerFromStart": False,
        "AndroidAdmob_ID": REAL_IDS, "TestAdmob_ID": TEST_IDS,
        "bannerPos": BANNER_POS, "rectBannerPos": RECT_BANNER_POS,
        "DummyRewardedAd": "ads/DummyRewardedAd", "consentAdapter": "DriveTimeVideo"}]}
    helper = {"name": "AdsDisplayHelper", "components": [{
        "type": "AdsDisplayHelper", "loadingPanel": "ads/LoadingOverlay", "errorPopUp": "ads/ErrorPopUp"}]}
    return [manager, helper]


def panel_ad(banner_type="SmallBanner", position=BANNER_POS):
    """A banner while the panel it sits on is shown."""
    return {"type": "PanelAd", "bannerType": banner_type, "adPosition": position}
