"""The story levels' prefabs under content/prefabs/story (JSON has no comments: the notes
are here and in that folder's README.md). Run: python3 tools/content/story_prefabs.py"""
import json, math, os, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cars  # noqa: E402  (the garage cars' sizes and seats)
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "prefabs", "story")

def mr(mesh, color=None, **kw):
    c = {"type": "MeshRenderer", "mesh": mesh}
    if color is not None: c["material"] = {"color": color}
    c.update(kw)
    return c

def obj(name, comps=(), children=(), **kw):
    o = {"name": name}
    o.update(kw)
    if comps: o["components"] = list(comps)
    if children: o["children"] = list(children)
    return o

def body(shirt, trousers, cap=None, hand=None, head_extra=None):
    head_children = []
    if cap: head_children.append(obj("Cap", [mr("person_cap", cap)]))
    if head_extra: head_children.append(head_extra)
    arm_r_children = [hand] if hand else []
    return obj("Body", [], [
        obj("Torso", [mr("person_torso", shirt)], [
            obj("Head", [mr("person_head", castShadows=True)], head_children, position=[0, 0.64, 0]),
            obj("ArmL", [mr("person_arm", shirt)], position=[-0.29, 0.56, 0], rotation=[0, 0, -6]),
            obj("ArmR", [mr("person_arm", shirt)], arm_r_children, position=[0.29, 0.56, 0], rotation=[0, 0, 6]),
        ], position=[0, 0.9, 0]),
        obj("LegL", [mr("person_leg", trousers)], position=[-0.1, 0.9, 0]),
        obj("LegR", [mr("person_leg", trousers)], position=[0.1, 0.9, 0]),
    ])

STATES = [("idle", "person_idle"), ("waving", "person_waving"), ("handsOpen", "person_hands_open"),
          ("veryidle", "person_very_idle"), ("walk", "person_walk"), ("talking", "person_talking"),
          ("Excited", "person_excited"), ("joy", "boy_joy")]

def animator(default="idle"):
    return {"type": "Animator", "defaultState": default,
            "states": [{"name": n, "clip": c} for n, c in STATES]}

SCENE_REFS = {}

def scene_ref(v):
    return isinstance(v, str) and (v == "Camera" or v.startswith("HUD/")) or \
        isinstance(v, list) and bool(v) and all(scene_ref(x) for x in v)

def save(name, o, comment=None):
    # A prefab stands on its own: what it names in the mode scene (its HUD, its camera) the
    # level file that places it sets, as cars get their gear controls from the scene.
    for c in o.get("components", []):
        refs = {k: v for k, v in c.items() if scene_ref(v)}
        if refs:
            SCENE_REFS[name] = {c["type"]: refs}
            for k in refs:
                del c[k]
    with open(os.path.join(OUT, name + ".json"), "w") as f:
        json.dump(o, f, indent=1)
        f.write("\n")

BLUE = [0.22, 0.45, 0.85, 1]; JEANS = [0.22, 0.28, 0.46, 1]
# A person who gestures by state name: "idle", "waving", "handsOpen", "veryidle", "walk",
# "talking", "Excited" (and "joy", a 2 s clip that does not loop).
save("Person", obj("Person", [animator()], [body([0.86, 0.3, 0.25, 1], JEANS)]))
# A driver at the roadside or at the wheel, cycling through idle, waving and hands open.
save("Driver", obj("Driver", [animator(), {"type": "driverAnimation"}], [body([0.3, 0.62, 0.36, 1], [0.3, 0.3, 0.32, 1])]))
# The boy of level 6.
save("Boy", obj("Boy", [animator("waving")], [body([1.0, 0.78, 0.15, 1], [0.2, 0.45, 0.8, 1], cap=[0.9, 0.2, 0.2, 1])], scale=0.68))
toolbox = obj("ToolBox", [mr("tool_box")], position=[0, -0.93, 0.02], active=False)
# The mechanic of level 7: walks up ("mechanic_walk", 4 m along +z in 3 s) with his tool box.
save("Mechanic", obj("Mechanic", [{"type": "Animation", "clip": "person_idle",
                                   "clips": ["mechanic_walk", "person_talking", "person_waving"]}],
                     [body([0.2, 0.36, 0.72, 1], [0.2, 0.36, 0.72, 1], cap=[0.95, 0.62, 0.1, 1], hand=toolbox)]))
# The character of level 9: its default clip walks it 5 m along +z in 3 s.
save("Character", obj("Character", [{"type": "Animation", "clip": "character_walk_up", "playAutomatically": False,
                                     "clips": ["person_idle", "person_waving"]}],
                      [body([0.6, 0.3, 0.7, 1], [0.25, 0.22, 0.2, 1])]))
# A person on the phone (level 7's phone shot): "talking" with the handset at the ear.
phone_prop = obj("Handset", [mr("box", [0.08, 0.08, 0.1, 1])], position=[0.14, 0.12, 0.02], scale=[0.03, 0.14, 0.07])
save("Caller", obj("Caller", [animator("talking")], [body([0.95, 0.95, 0.95, 1], JEANS, head_extra=phone_prop)]))

# The tow chain, leading off along -z from its hitch (y at the bumper; level 5 hangs it on
# the car being driven); the object tagged "ChainedCarParent" is where the towed car's
# middle sits, facing the way the hitch faces.
save("TowChain", obj("Tow Hitch", [mr("tow_chain")], [
    obj("Towed Car Anchor", [], tag="ChainedCarParent", position=[0, -0.45, -4.5])]))

def box(size, center=(0, 0, 0)):
    return {"type": "BoxCollider", "size": list(size), "center": list(center)}
def car_collider(index):
    _, _, L, W, H = cars.CARS[index][:5]
    return box([round(W, 2), round(H - 0.3, 2), round(L, 2)], [0, round(0.3 + (H - 0.3) / 2, 3), 0])
# The workshop the towed car is taken to: 9 m wide, door facing +z, 5 m wide door.
save("Workshop", obj("Workshop", [mr("workshop"),
                                  box([0.3, 4.2, 7], [-4.35, 2.1, 0]), box([0.3, 4.2, 7], [4.35, 2.1, 0]),
                                  box([9, 4.2, 0.3], [0, 2.1, -3.35])], [
    obj("Sign", [mr("picture_quad", [1, 1, 1, 1], castShadows=False) | {"material": {"texture": "workshop_sign"}}],
        position=[0, 3.72, 3.53], scale=[3.6, 0.9, 1]),
    obj("Mechanic", [], [], prefab="story/Driver", position=[2.9, 0, 2.2], rotation=[0, 200, 0]),
]))

def rect(pos, size, anchor=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}
def image(sprite, color=(1, 1, 1, 1), raycast=True):
    return {"type": "Image", "sprite": sprite, "color": list(color), "raycastTarget": raycast}
def canvas(order):
    return [{"type": "Canvas", "sortingOrder": order},
            {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1280, 720],
             "matchWidthOrHeight": 1}]
# An incoming call where the player's car drives into the zone (7 x 3 x 3 m): the phone rings
# and trembles until the call is taken or rejected.
phone = {"name": "Phone Zone", "components": [box([7, 3, 3], [0, 1.5, 0]) | {"isTrigger": True},
                                              {"type": "PhoneEnabler", "Phone": "phone", "CallAttend": "take",
                                               "CallCut": "reject"}],
         "id": "zone",
         "children": [obj("Phone UI", canvas(6), [
             obj("Phone", [rect([-190, 40], [150, 262], (1, 0.5)), image("phone_call", raycast=False),
                           {"type": "AudioSource", "clip": "phone_ring", "loop": True, "playOnAwake": True}],
                 id="phone", active=False),
             obj("Take Call", [rect([-235, -150], [84, 84], (1, 0.5)), image("call_accept"),
                               {"type": "Button", "onClick": [{"target": "zone", "op": "AttendCall"}]}],
                 id="take", active=False),
             obj("Reject Call", [rect([-145, -150], [84, 84], (1, 0.5)), image("call_reject"),
                                 {"type": "Button", "onClick": [{"target": "zone", "op": "CutCall"}]}],
                 id="reject", active=False),
         ])]}
save("PhoneCall", phone)

# A speech bubble for a hit: instantiate it where the knock was; it faces the car, pops up,
# floats away and is gone after 6.1 s.
save("SpeechBubble", {"name": "Speech Bubble", "scale": 0, "id": "bubble",
                      "components": [{"type": "MeshRenderer", "mesh": "picture_quad", "castShadows": False,
                                      "material": {"color": [1, 1, 1, 0.99], "texture": "speech_ouch"}, "id": "quad"},
                                     {"type": "HitDialogue", "scaleUpTime": 0.5, "moveTime": 90,
                                      "dialoguesObj": ["speech_ouch", "speech_hey", "speech_angry"], "sprite": "quad"}]})
# The sound every struck prop plays (one per level).
save("HitSfxPlayer", obj("Hit Sound", [{"type": "AudioSource", "clip": "hit", "playOnAwake": False}], tag="HitSfxPlayer"))
# A cone that can be knocked over: it blinks red and white and ends red.
save("KnockableCone", obj("Cone", [mr("cone", [1, 0.78, 0.1, 1]), box([0.4, 0.7, 0.4], [0, 0.35, 0]),
                                   {"type": "Rigidbody", "mass": 4}, {"type": "VehicleCollisionDetector"}],
                          scale=[0.42, 0.72, 0.42]))

def look(cam, target):
    dx, dy, dz = (target[i] - cam[i] for i in range(3))
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = -math.degrees(math.atan2(dy, math.hypot(dx, dz)))
    return [round(pitch, 2), round(yaw, 2), 0]
def camera(name, pos, target, fov=50, active=True):
    return obj(name, [{"type": "Camera", "fieldOfView": fov, "depth": 1}], position=pos, rotation=look(pos, target),
               active=active)

# Letterbox bars over a cut-scene.
save("CutScenePanel", obj("Cut-scene Panel", canvas(4), [
    obj("Top Bar", [rect([0, -60], [4000, 120], (0.5, 1)), image("rounded", (0, 0, 0, 1), raycast=False)]),
    obj("Bottom Bar", [rect([0, 50], [4000, 100], (0.5, 0)), image("rounded", (0, 0, 0, 1), raycast=False)]),
]))
# A story's instruction box (a label among its children), as the HUD's lesson box looks.
save("InstructionBox", obj("Story Instruction", canvas(5), [
    obj("Box", [rect([0, -170], [820, 170], (0.5, 1)),
                {"type": "Image", "sprite": "panel", "color": [0.1, 0.14, 0.2, 0.92], "raycastTarget": False,
                 "imageType": "Sliced"}], [
        obj("Heading", [rect([0, 52], [760, 40]), {"type": "Text", "text": "Story", "fontSize": 28, "bold": True,
                                                   "color": [1, 0.84, 0.2, 1], "alignment": "MiddleCenter",
                                                   "raycastTarget": False}]),
        obj("Text", [rect([0, -16], [760, 100]), {"type": "Text", "text": "", "fontSize": 26,
                                                  "color": [1, 1, 1, 1], "alignment": "MiddleCenter",
                                                  "raycastTarget": False, "wrap": True}]),
    ], active=False)]))

# Level 5's opening: a car broken down by the road, its driver at a loss. Put the group
# where the car stands; the camera looks at it from 8 m.
save("CutScene5", obj("CutScene 5", [], [
    camera("Cut-scene Camera", [5.5, 2.4, 6.5], [0, 0.8, 0]),
    obj("Broken Car", [], [], prefab="cars/Car3Model", rotation=[0, 15, 0]),
    obj("Hazard", [mr("sphere", [1, 0.55, 0.05, 1]) | {"material": {"color": [1, 0.55, 0.05, 1], "emission": [1, 0.5, 0, 1]}}],
        position=[0.7, 0.75, -2.0], scale=0.12),
    obj("Driver", [], [], prefab="story/Person", position=[1.8, 0, 1.2], rotation=[0, 230, 0],
        set={"Animator": {"defaultState": "handsOpen"}}),
]))
# Level 6's opening: the boy waves from the pavement.
save("CutScene6Opening", obj("CutScene 6", [], [
    camera("Cut-scene Camera", [0, 1.6, 4.5], [0, 0.8, 0], 45),
    obj("Boy", [], [], prefab="story/Boy", rotation=[0, 180, 0]),
]))
# Level 6's ending: the boy rejoices ("Excited") by the bay; its "Boy" is the level's boyAnim.
save("CutScene6Ending", obj("CutScene 6 Ending", [], [
    camera("Ending Camera", [1.2, 1.4, 4.2], [0, 0.7, 0], 45),
    obj("Boy", [], [], prefab="story/Boy", rotation=[0, 190, 0], set={"Animator": {"defaultState": "joy"}}),
]))
# Level 7's opening: the phone shot, then the mechanic walks up with his tool box (4 m
# along +z, out of the phone shot's view).
save("CutScene7Opening", obj("CutScene 7", [], [
    camera("Phone Camera", [0.9, 1.7, 2.2], [0, 1.45, 0], 32),
    obj("Caller", [], [], prefab="story/Caller", rotation=[0, 20, 0]),
    camera("Walk Camera", [7.5, 1.8, 2.5], [5, 0.9, -3.5], 50, active=False),
    obj("Mechanic", [], [], prefab="story/Mechanic", position=[5, 0, -6]),
]))
# The endings of levels 7 and 9: the one the player came for talks by the car.
save("StoryEnding", obj("Story Ending", [], [
    camera("Ending Camera", [2.2, 1.7, 4], [0, 1, 0], 45),
    obj("Person", [], [], prefab="story/Person", rotation=[0, 150, 0], set={"Animator": {"defaultState": "talking"}}),
]))
# Level 9's opening: the character walks up (5 m along +z) to the kerb.
save("CutScene9Opening", obj("CutScene 9", [], [
    camera("Cut-scene Camera", [3, 1.7, 8.5], [0, 1, 3], 50),
    obj("Character", [], [], prefab="story/Character"),
]))


# ---- Story kits: one drop-in per story level (and the tutorial), for the "Career" scene's HUD
# ("HUD/Driving Controls", its "Steering Wheel") and camera ("Camera"). Everything a story's
# component names lives inside the kit, so the references are the kit's own ids.
HUD = "HUD/Driving Controls"
def letterbox():
    return obj("Letterbox", canvas(4), [
        obj("Top Bar", [rect([0, -60], [4000, 120], (0.5, 1)), image("rounded", (0, 0, 0, 1), raycast=False)]),
        obj("Bottom Bar", [rect([0, 50], [4000, 100], (0.5, 0)), image("rounded", (0, 0, 0, 1), raycast=False)])])
def instruction_box(heading, box_id, text_id):
    return obj("Story Instruction", canvas(5), [
        obj("Box", [rect([0, -170], [820, 170], (0.5, 1)),
                    {"type": "Image", "sprite": "panel", "color": [0.1, 0.14, 0.2, 0.92], "raycastTarget": False,
                     "imageType": "Sliced"}], [
            # The body comes first: a story puts its words into the box's first label.
            obj("Text", [rect([0, -16], [760, 100]), {"type": "Text", "text": "", "fontSize": 26,
                                                      "color": [1, 1, 1, 1], "alignment": "MiddleCenter",
                                                      "raycastTarget": False, "wrap": True}], id=text_id),
            obj("Heading", [rect([0, 52], [760, 40]), {"type": "Text", "text": heading, "fontSize": 28, "bold": True,
                                                       "color": [1, 0.84, 0.2, 1], "alignment": "MiddleCenter",
                                                       "raycastTarget": False}]),
        ], active=False, id=box_id)])
def mechanic(mid, tid):
    tb = obj("ToolBox", [mr("tool_box")], position=[0, -0.93, 0.02], active=False, id=tid)
    return obj("Mechanic", [{"type": "Animation", "clip": "person_idle",
                             "clips": ["mechanic_walk", "person_talking", "person_waving"]}],
               [body([0.2, 0.36, 0.72, 1], [0.2, 0.36, 0.72, 1], cap=[0.95, 0.62, 0.1, 1], hand=tb)], id=mid)
# An ending set at the bay (`at`): its camera and the person the story ends with, who stands
# clear of the parked cars and of the player's car once it is in.
def ending(at, who_state="talking", cam=(4.5, 2.0, -4.5), person_at=(1.8, 0, 0.6), person_rot=-110,
           look=(0.6, 0.9, 0.3)):
    return obj("Ending", [], [
        camera("Ending Camera", list(cam), list(look), 45),
        obj("Person", [], [], prefab="story/Person", position=list(person_at), rotation=[0, person_rot, 0],
            set={"Animator": {"defaultState": who_state}}),
        letterbox()], position=list(at), active=False, id="ending")

# Level 5: a car broken down by the road is towed to the workshop behind the bay.
save("Level5Story", obj("Level 5 Story", [{"type": "Level5CutSceneTrigger", "SteeringImage": HUD + "/Steering Wheel",
    "instructions": "Your friend's car has broken down. Tow it to the workshop: reverse into the bay in front of it, gently.",
    "instrucionsText": "text", "gameplay": HUD, "instructionPanel": "box", "cutScene": "cut",
    "cutScenePanel": "panel", "gameplayCamera": "Camera", "carToTakeWorkshop": "towed"}], [
    obj("CutScene 5", [], [
        camera("Cut-scene Camera", [5.5, 2.4, 6.5], [0, 0.8, 0]),
        obj("Broken Car", [], [], prefab="cars/Car3Model", rotation=[0, 15, 0]),
        obj("Hazard", [mr("sphere") | {"material": {"color": [1, 0.55, 0.05, 1], "emission": [1, 0.5, 0, 1]}}],
            position=[0.7, 0.75, -2.0], scale=0.12),
        obj("Driver", [], [], prefab="story/Person", position=[1.8, 0, 1.2], rotation=[0, 230, 0],
            set={"Animator": {"defaultState": "handsOpen"}})], position=[-6, 0, 6], id="cut"),
    obj("Cut-scene Panel", canvas(4), [
        obj("Top Bar", [rect([0, -60], [4000, 120], (0.5, 1)), image("rounded", (0, 0, 0, 1), raycast=False)]),
        obj("Bottom Bar", [rect([0, 50], [4000, 100], (0.5, 0)), image("rounded", (0, 0, 0, 1), raycast=False)])],
        id="panel"),
    instruction_box("Story", "box", "text"),
    # Solid, so it cannot be driven through things; hung on the chain it joins the player's
    # car as one body, and so neither pushes it nor is pushed.
    obj("Towed Car", [car_collider(3)], [], prefab="cars/Car3Model", active=False, id="towed"),
    obj("Tow Chain", [], [], prefab="story/TowChain"),
    obj("Workshop", [], [], prefab="story/Workshop", position=[0, 0, -22]),
]))

# Level 6: the boy waves from the pavement; at the bay he rejoices.
save("Level6Story", obj("Level 6 Story", [{"type": "Level6Behaviour", "SteeringImage": HUD + "/Steering Wheel",
    "gameplayCamera": "Camera", "gameplay": HUD, "cutScene1": "cut", "cutScene2": "ending", "boyAnim": "boy",
    "joyfullAnim": "boy_joy", "instructionBox": "box",
    "instructions": "Give the boy a lift home: turn round and park in the bay by his house."}], [
    obj("CutScene 6", [], [
        camera("Cut-scene Camera", [0, 1.6, 4.5], [0, 0.8, 0], 45),
        obj("Boy", [], [], prefab="story/Boy", rotation=[0, 180, 0]), letterbox()], position=[-3.5, 0, 8], id="cut"),
    # The boy waits on the pavement ahead of the bay (clear of the cars parked either side),
    # filmed from beyond it with the car pulling up behind him.
    obj("Ending", [], [
        camera("Ending Camera", [-3.5, 1.6, 7.5], [-0.3, 0.8, 2.8], 45),
        obj("Boy", [], [], prefab="story/Boy", position=[-0.6, 0, 4.0], rotation=[0, -30, 0],
            set={"Animator": {"defaultState": "joy"}}, id="boy"), letterbox()],
        position=[10, 0, -6], rotation=[0, 180, 0], active=False, id="ending"),
    instruction_box("Story", "box", "text"),
]))

# Level 7: a phone call, then the mechanic walks up with his tool box.
save("Level7Story", obj("Level 7 Story", [{"type": "Level7Behaviour", "SteeringImage": HUD + "/Steering Wheel",
    "gameplayCamera": "Camera", "instructions": "The mechanic is waiting for you. Reverse into the bay next to his tool box.",
    "cutScene": "cut", "cutScene2": "ending", "gameControls": HUD, "walkCamera": "walkcam", "phoneCamera": "phonecam",
    "walk": "mechanic_walk", "mechanicAnim": "mechanic", "toolBox": "toolbox", "instructionsBox": "box"}], [
    obj("CutScene 7", [], [
        camera("Phone Camera", [0.9, 1.7, 2.2], [0, 1.45, 0], 32) | {"id": "phonecam"},
        obj("Caller", [], [], prefab="story/Caller", rotation=[0, 20, 0]),
        camera("Walk Camera", [7.5, 1.8, 2.5], [5, 0.9, -3.5], 50, active=False) | {"id": "walkcam"},
        mechanic("mechanic", "toolbox") | {"position": [5, 0, -6]},
        letterbox()], position=[-9, 0, 4], id="cut"),
    ending([7, 0, 22], cam=(0.5, 1.9, -7.5), person_at=(1.6, 0, -3.0), person_rot=-160, look=(0.8, 0.8, -1.5)),  # in the aisle, by the car's nose
    instruction_box("Story", "box", "text"),
]))

# Level 9: a friend walks up to the kerb and asks to be driven.
save("Level9Story", obj("Level 9 Story", [{"type": "Level9Behaviour", "SteeringImage": HUD + "/Steering Wheel",
    "gameControls": HUD, "gameplayCamera": "Camera", "cutScene": "cut", "cutScene2": "ending", "instructionsBox": "box",
    "instructions": "Your friend needs a lift. Park in the gap beside the kerb so she can get in.",
    "waypointSystem": "walker"}], [
    obj("CutScene 9", [], [
        camera("Cut-scene Camera", [3, 1.7, 8.5], [0, 1, 3], 50),
        obj("Character", [], [], prefab="story/Character", id="walker"), letterbox()], position=[-5, 0, 6], id="cut"),
    # On the pavement beside the gap, filmed from further along it.
    ending([3, 0, 26], "waving", cam=(-5.0, 2.1, -5.5), person_at=(-2.4, 0, 0.8), person_rot=90,
           look=(-1.6, 0.9, 0.5)) | {"rotation": [0, 180, 0]},
    instruction_box("Story", "box", "text"),
]))

# The first play's lesson, for level 1. The taught controls are the HUD's own; over each, its
# pointer carries a see-through catcher that takes the press the lesson asks for (passing
# the step to show next) while that pointer shows, and is gone with it.
taught = ["Left", "Right", "Brake", "Gear Button", "Accelerator"]
# The pedals and arrows sit in the HUD's right-handed set, the layout a level starts in.
in_set = {"Left": "/Right-handed", "Right": "/Right-handed", "Brake": "/Right-handed", "Accelerator": "/Right-handed"}
control_at = {"Left": ((0, 0), (110, 110), (150, 150)), "Right": ((0, 0), (290, 110), (150, 150)),
              "Brake": ((1, 0), (-270, 110), (120, 160)), "Gear Button": ((1, 0), (-190, 390), (110, 110)),
              "Accelerator": ((1, 0), (-110, 125), (120, 190))}
pointers = []
for i, name in enumerate(taught):
    anchor, pos, size = control_at[name]
    up = size[1] / 2 + 55
    pointers.append(obj("Pointer %d" % i, [rect(pos, size, anchor)], [
        obj("Hand", [rect([0, up + 20], [90, 90]), image("hand", (1, 1, 1, 1), raycast=False),
                     {"type": "TweenAnimation", "kind": "AnchoredPosition", "endValue": [0, up],
                      "duration": 0.45, "loops": -1, "loopType": "Yoyo", "ease": "InOutSine"}],
            rotation=[0, 0, 180]),
        obj("Catcher", [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                        image("rounded", (1, 1, 1, 0)),
                        {"type": "Button", "onClick": [{"target": "tutorial", "op": "EnableNextButton",
                                                        "arg": i + 1 if i < 4 else -1}]}]),
    ], active=False, id="p%d" % i))
save("TutorialLesson", obj("Tutorial", [
    {"type": "AudioSource", "clip": "success_jingle", "playOnAwake": False},
    {"type": "Tutorial", "CongratsImage": "congrats", "gameplay": HUD, "gearBar": HUD + "/Gear Stick",
     "gas": HUD + "/Right-handed/Accelerator", "instructionsPanel": "box", "instructionsText": "text",
     "instructions": "Welcome to your first lesson! Press each control the hand points at.",
     "buttons": [HUD + in_set.get(n, "") + "/" + n for n in taught], "pointers": ["p%d" % i for i in range(5)],
     "gears": [HUD + "/Gear Button/D", HUD + "/Gear Button/R"], "stepText": "steptext", "stepPanel": "steppanel"}], [
    obj("Lesson UI", canvas(7), pointers + [
        # What to press for the step shown: the key when keys were used last, else the button.
        obj("Step Strip", [rect([0, -178], [760, 64], (0.5, 1)), image("rounded", (0.08, 0.1, 0.14, 0.72), raycast=False)], [
            obj("Step Text", [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-24, 0]},
                              {"type": "Text", "text": "", "fontSize": 32, "bold": True, "color": [1, 1, 1, 1],
                               "alignment": "MiddleCenter", "raycastTarget": False}], id="steptext")],
            active=False, id="steppanel"),
        obj("Congrats", [rect([0, 40], [300, 300]), image("congrats", raycast=False)], [
            obj("Caption", [rect([0, -175], [600, 50]), {"type": "Text", "text": "Well done!", "fontSize": 40,
                                                        "bold": True, "color": [1, 1, 1, 1],
                                                        "alignment": "MiddleCenter", "raycastTarget": False}])],
            active=False, id="congrats")]),
    instruction_box("Lesson", "box", "text"),
], id="tutorial"))


# A driver sitting at the wheel of a car (hips 0.55 m above the car's floor, the car's
# origin on the ground), cycling through idle, waving and hands open.
seated = body([0.3, 0.62, 0.36, 1], [0.3, 0.3, 0.32, 1])
seated["position"] = [0, -0.35, 0]
for leg in seated["children"][1:]:
    leg["rotation"] = [-85, 0, 0]
DRIVER_STATES = [("idle", "driver_idle"), ("waving", "driver_waving"), ("handsOpen", "driver_hands_open"),
                 ("veryidle", "driver_very_idle")]
save("SeatedDriver", obj("Seated Driver", [{"type": "Animator", "defaultState": "idle",
                                            "states": [{"name": n, "clip": c} for n, c in DRIVER_STATES]},
                                           {"type": "driverAnimation"}], [seated]))
# A parked car with its driver at the wheel, seen through the glass: knocked into, it sounds
# and the driver speaks up.
def seat(index):
    return cars.body_shape(index)["anchors"]["seat"]
save("ParkedCarWithDriver", obj("Parked Car", [box([1.7, 1.3, 4.1], [0, 0.75, 0]),
                                               {"type": "VehicleCollisionDetector"}, {"type": "SpeechOnHit"}], [
    obj("Model", [], [], prefab="cars/Car1Model"),
    obj("Driver", [], [], prefab="story/SeatedDriver", position=seat(1)),
]))
# A traffic car (traffic/TrafficCar) in a garage car's body with a driver at the wheel.
def traffic_car_with_driver(name, path, speed, **kw):
    return obj(name, [], [
        obj("Model", [], [], prefab="cars/Car2Model"),
        obj("Driver", [], [], prefab="story/SeatedDriver", position=seat(2)),
    ], prefab="traffic/TrafficCar",
        set={"Body:GameObject": {"active": False}, "PathFollower": {"path": path, "speed": speed}}, **kw)

# A crossing ahead watched through a second camera: the small framed view in the corner of
# the screen shows a car coming down the cross street (along +z to -z, keeping left) until
# it has driven out of the watched stretch (CollisionDetection). Put it where the level's
# road crosses a side street; the cross street runs along the prefab's z from +36 to -30.
TAGGED_VIEW = "crossing-view"  # the collision camera's picture
crossing_car = traffic_car_with_driver("Crossing Car", "crossing-lane", 6, id="crossing-car",
                                       position=[-1.75, 0, 36], rotation=[0, 180, 0])
save("CrossingView", obj("Crossing View", [], [
    obj("Lane", [{"type": "SmoothPath", "points": [{"position": [0, 0, 36]}, {"position": [0, 0, -34]}]}],
        position=[-1.75, 0, 0], id="crossing-lane"),
    crossing_car,
    # The car is sent round again some seconds after it reaches the end of the street.
    obj("Street End", [box([3, 2, 2]) | {"isTrigger": True},
                       {"type": "CarDisabler", "cars": ["crossing-car"], "startingPos": [-1.75, 0, 36]}],
        position=[-1.75, 1, -30]),
    obj("Watched Stretch", [box([8, 3, 36], [0, 1.5, 12]) | {"isTrigger": True}, {"type": "CollisionDetection"}], [
        # The first child is the collision camera.
        obj("Collision Camera", [{"type": "Camera", "fieldOfView": 38, "targetTexture": TAGGED_VIEW,
                                  "farClipPlane": 150}],
            position=[5.5, 3.2, -7], rotation=look([5.5, 3.2, -7], [-1.5, 0.6, 16])),
    ]),
    obj("Crossing View UI", canvas(3), [
        obj("Frame", [rect([200, -262], [332, 240], (0, 1)),
                      {"type": "Image", "sprite": "rounded", "color": [1, 0.84, 0.2, 1], "raycastTarget": False,
                       "imageType": "Sliced"}], [
            obj("Picture", [rect([0, -22], [316, 178]), {"type": "RawImage", "texture": TAGGED_VIEW,
                                                         "raycastTarget": False}], tag="colcamraw"),
            obj("Caption", [rect([0, 94], [316, 40]),
                            {"type": "Text", "text": "Car crossing ahead!", "fontSize": 24, "bold": True,
                             "color": [0.1, 0.14, 0.2, 1], "alignment": "MiddleCenter", "raycastTarget": False}],
                tag="colcamtext"),
        ], tag="colcamview"),
    ]),
]))

# The shake on a rough stretch of road: the player's car drives into the zone (7 x 3 x 4 m),
# shakes, the world stands still while the warning is read, then the damage bar drains.
save("RoughRoad", {"name": "Rough Road", "id": "zone", "components": [
    box([7, 3, 4], [0, 1.5, 0]) | {"isTrigger": True},
    {"type": "VehicleShaker", "instructionsPanel": "panel", "instructionsText": "text",
     "instructions": "Ouch! Potholes shake the car apart. Watch the damage bar and drive gently.",
     "damageBar": "bar", "damageBarFiller": "fill", "damageVal": 0.2}],
    "children": [
        obj("Rough Patch", [mr("plane", [0.25, 0.24, 0.23, 1]) | {"receiveShadows": True, "castShadows": False}],
            position=[0, 0.015, 0], scale=[6.5, 1, 3.6]),
        obj("Damage UI", canvas(5), [
            obj("Warning", [rect([0, 40], [760, 170]),
                            {"type": "Image", "sprite": "panel", "color": [0.45, 0.08, 0.06, 0.92],
                             "raycastTarget": False, "imageType": "Sliced"}], [
                obj("Text", [rect([0, 0], [700, 140]), {"type": "Text", "text": "", "fontSize": 28, "bold": True,
                                                        "color": [1, 1, 1, 1], "alignment": "MiddleCenter",
                                                        "raycastTarget": False, "wrap": True}], id="text")],
                active=False, id="panel"),
            obj("Damage Bar", [rect([0, -150], [340, 44], (0.5, 1)),
                               {"type": "Image", "sprite": "bar", "color": [0.1, 0.1, 0.12, 0.85],
                                "raycastTarget": False, "imageType": "Sliced"}], [
                obj("Fill", [rect([0, 0], [330, 34]),
                             {"type": "Image", "sprite": "bar", "color": [0.9, 0.2, 0.15, 1], "imageType": "Filled",
                              "fillMethod": "Horizontal", "raycastTarget": False}], id="fill"),
                obj("Caption", [rect([0, 0], [330, 34]), {"type": "Text", "text": "DAMAGE", "fontSize": 20,
                                                          "bold": True, "color": [1, 1, 1, 1],
                                                          "alignment": "MiddleCenter", "raycastTarget": False}])],
                active=False, id="bar"),
        ])]})

if __name__ == "__main__":
    # What each kit's level file sets (see README.md).
    for name, refs in SCENE_REFS.items():
        print(name, json.dumps(refs))
