"""The level tables of the three modes: a layout per level plus its texts."""
from layouts import (forward_bay, turn_bay, reverse_straight, reverse_bay, parallel_bay,
                     uturn_bay, two_turns_bay, slalom, road_course)

EARLY, MID, LATE = (2.7, 5.5), (2.5, 5.0), (2.3, 4.8)

# "Career": one new skill per level, with the words an instructor would use.
CAREER = [
    (lambda: forward_bay(24, 0, *EARLY, neighbours=(2, 4)),
     "Welcome, learner! Hold the accelerator pedal to move off, ease off to slow down and "
     "stop inside the glowing bay straight ahead."),
    (lambda: forward_bay(28, 5, *EARLY, neighbours=(1, 2, 4)),
     "Steering: hold left or right to turn the wheels. The bay is ahead and to the right; "
     "line the car up with it before you roll in."),
    (lambda: turn_bay(1, 20, 14, *EARLY, neighbours=(-1, 2)),
     "Your first turn. Drive up the aisle, slow down before the corner, turn right and "
     "park in the free bay at the end."),
    (lambda: turn_bay(-1, 24, 14, *EARLY, neighbours=(-2, 1)),
     "Now turn left. Look where you want to go, keep your speed low through the corner "
     "and stop in the bay between the parked cars."),
    (lambda: reverse_straight(13, *EARLY, neighbours=(2, 4)),
     "Reversing: tap the gear button to select R, then press the accelerator. The bay is "
     "straight behind you; keep the wheel centred."),
    (lambda: uturn_bay(1, *MID, neighbours=(-1, 2)),
     "Turning round: drive on, swing right in a wide circle and come back down the other "
     "side to park forwards in the bay."),
    (lambda: reverse_bay(1, 7, 22, *MID),
     "Bay parking: drive past the free bay, stop, select reverse and steer the back of the "
     "car into it. Go slowly and watch both sides."),
    (lambda: two_turns_bay(-1, 18, 12, 16, *MID, neighbours=(-1, 1, 2)),
     "Plan your route: left, then right, then into the bay. Slow down before each turn and "
     "straighten up early."),
    (lambda: parallel_bay(1, 26, 2.5, 6.5),
     "Parallel parking: pull up beside the car in front of the gap, select reverse and "
     "steer into the space along the kerb."),
    (lambda: two_turns_bay(1, 16, 12, 20, *LATE, reverse_in=True, neighbours=(-1, 1)),
     "Final test: a tight bay. Follow the aisle, pass the space, then reverse in between "
     "the cars without touching them."),
]


def size_for(i, n):
    return EARLY if i < n * 0.3 else MID if i < n * 0.7 else LATE


def advanced():
    n = 20
    out = []
    for i in range(n):
        w, l = size_for(i, n)
        s = 1 if i % 2 == 0 else -1
        kind = i % 10
        if kind == 0:
            L = forward_bay(30 + i, 4 * s, w, l, neighbours=(1, 2, 4, 5))
        elif kind == 1:
            L = turn_bay(s, 22 + i % 5, 14 + i % 3, w, l, neighbours=(-2, -1, 1))
        elif kind == 2:
            L = reverse_straight(14 + i % 4, w, l, neighbours=(1, 2, 4, 5))
        elif kind == 3:
            L = reverse_bay(s, 7, 22 + i % 4, w, l)
        elif kind == 4:
            L = two_turns_bay(s, 18, 12 + i % 3, 16, w, l, neighbours=(-1, 1, 2))
        elif kind == 5:
            L = uturn_bay(s, w, l, neighbours=(-2, -1, 1))
        elif kind == 6:
            L = parallel_bay(s, 24 + i % 5, min(w, 2.5), 6.5 if i < 10 else 6.2)
        elif kind == 7:
            L = road_course([(s, 24), (-s, 20), (s, 18)], (3.0, 5.0))
        elif kind == 8:
            L = two_turns_bay(s, 16, 12, 20, w, l, reverse_in=True, neighbours=(-1, 1))
        else:
            L = reverse_bay(s, 8, 26, w, l, neighbours=(-2, -1, 1, 2))
        out.append(L)
    return out


def one_touch():
    n = 20
    out = []
    for i in range(n):
        s = 1 if i % 2 == 0 else -1
        zone = (4.0, 6.0) if i < 10 else (3.4, 5.2)
        kind = i % 5
        if kind == 0:
            L = road_course([(s, 22 + i)], zone)
        elif kind == 1:
            L = slalom(s, 3 + i // 5, 12 - i // 10, zone)
        elif kind == 2:
            L = road_course([(s, 20), (-s, 24)], zone)
        elif kind == 3:
            L = road_course([(s, 18), (s, 16), (-s, 20)], zone)
        else:
            L = road_course([(-s, 16), (s, 22), (s, 14), (-s, 18)], zone)
        out.append(L)
    return out
