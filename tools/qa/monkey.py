#!/usr/bin/env python3
"""Random input across every screen the game reaches: taps anywhere and on listed buttons, drags,
holds, keys, tilts and random step counts, through the control channel; now and then a tap on a
floating bonus or a drink poured to its target and checked, so that passed levels lead on to
star runs, chests and the rare offer; half its button taps go to buttons not tapped yet, and a
chest popup is opened chest by chest, so the runs reach every button. After each burst the
state must hold: coins never negative, keys 0 to 3, exactly one cup and one lid in use, the level
at least 1 and never going back, the process alive. A failure prints the seed and the last
actions so it replays. Usage: monkey.py BINARY ACTIONS [SEED]. Last line: the figures as JSON."""
import json, random, subprocess, sys, tempfile, shutil, collections, time

binary, total = sys.argv[1], int(sys.argv[2])
seed = int(sys.argv[3]) if len(sys.argv) > 3 else 1
rng = random.Random(seed)
data = tempfile.mkdtemp(prefix="mixcup_monkey_")
game = subprocess.Popen([binary, "--headless", "--seed", str(seed), "--data-dir", data,
                         "--control", "-", "--ads", "flaky"],
                        stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                        stderr=subprocess.DEVNULL, text=True)
last = collections.deque(maxlen=30)
W, H = 540, 960
KEYS = ["Left", "Right", "Space", "Return", "Escape", "L", "A", "1"]
# Drops or pieces that make 100 percent of each slot, and a drop or piece comes every 3 frames.
FULL = [70, 70, 70, 120, 120, 120, 120, 85, 85, 45, 100, 100, 100]
POUR = [f"main.waterGroup.{k}" for k in range(3)] + [f"main.seedGroup.{k}" for k in range(6)] + \
    [f"main.toppingGroup.{k}" for k in range(4)]


def fail(why):
    print(f"monkey: {why}; replay with seed {seed}; last actions:", file=sys.stderr)
    for a in last:
        print("  " + a, file=sys.stderr)
    print(json.dumps({"monkey": "failed", "seed": seed, "actions": done, "why": why}))
    game.kill()
    shutil.rmtree(data, ignore_errors=True)
    sys.exit(1)


def send(command):
    line = json.dumps(command)
    last.append(line)
    try:
        game.stdin.write(line + "\n")
        game.stdin.flush()
        answer = game.stdout.readline()
    except BrokenPipeError:
        answer = ""
    if not answer:
        fail(f"the game died (exit {game.poll()})")
    return json.loads(answer)


def pour_well():
    """Holds each pour button the target wants for about its amount, then checks."""
    # The phone held level, and a star wave's cup glided in under the pipe, before the pour.
    send({"do": "tilt", "x": 0})
    for _ in range(40):
        send({"do": "step", "frames": 15})
        state = send({"do": "state"})
        if state.get("cup", {}).get("x", 0) <= 0.9:
            break
    ids = {b["id"] for b in send({"do": "buttons"}).get("buttons", [])}
    game = state.get("gameController", {})
    if "main.check" not in ids or game.get("isChecking"):
        return None  # the drink is closed already, or the screen has moved on
    for item in game.get("listItem", []):
        slot, percent = item.get("id", 0) - 1, item.get("targetPercent", 0)
        if percent > 0 and 0 <= slot < len(POUR) and POUR[slot] in ids:
            send({"do": "press", "button": POUR[slot]})
            send({"do": "step", "frames": int(percent * FULL[slot] / 100 * 1.04 * 3) + 3})
            send({"do": "release", "button": POUR[slot]})
    send({"do": "wait", "seconds": 0.6})
    return send({"do": "tap", "button": "main.check"})


def catch_key(level):
    """Waits out an odd level's key bonus (it floats in about 10 s after the level loads) and
    taps it, so runs gather the three keys that open the chest."""
    for _ in range(60):
        state = send({"do": "state"})
        if state.get("level") != level or state.get("gameController", {}).get("isChecking"):
            return state
        for b in state.get("bonuses") or []:
            if b.get("type") == "key" and 0 < b["screenX"] < W and 0 < b["screenY"] < H:
                send({"do": "pointer", "phase": "down", "x": b["screenX"], "y": b["screenY"]})
                send({"do": "step", "frames": 1})
                return send({"do": "pointer", "phase": "up", "x": b["screenX"], "y": b["screenY"]})
        send({"do": "step", "frames": 15})
    return state


def tap(button):
    tapped.add(button)
    return send({"do": "tap", "button": button})


def act(buttons, state):
    ids = {b["id"] for b in buttons}
    if "main.check" in ids and rng.random() < 0.3:
        # Where bonuses float now: the burst's state is a few actions old, and a key bonus
        # comes and goes within a burst.
        for b in send({"do": "state"}).get("bonuses") or []:
            if 0 < b["screenX"] < W and 0 < b["screenY"] < H:
                send({"do": "pointer", "phase": "down", "x": b["screenX"], "y": b["screenY"]})
                send({"do": "step", "frames": 1})
                return send({"do": "pointer", "phase": "up", "x": b["screenX"], "y": b["screenY"]})
    level = state.get("level", 0)
    if "main.check" in ids and level % 2 and state.get("numberKey", 0) < 3 and \
            level not in key_waits and rng.random() < 0.5:
        key_waits.add(level)
        return catch_key(level)
    # A star run ends at its first failed drink: its drinks are poured well more often, and so
    # are drinks with three keys held, whose level clear offers the chest.
    star = state.get("gameController", {}).get("isStar")
    chest_due = state.get("numberKey", 0) == 3
    if "main.check" in ids and rng.random() < (0.9 if star else 0.5 if chest_due else 0.05):
        return pour_well()
    # A chest popup is opened chest by chest: a lid is rare, and only a won lid shows its popup.
    chest = (state.get("screens") or {}).get("chest")
    closed = [b for b in ids if b.startswith("chest.item.")]
    if chest and closed and rng.random() < 0.6:
        return tap(rng.choice(sorted(closed)))
    roll = rng.random()
    if roll < 0.35 and buttons:
        # Half the time a button not yet tapped, so every button of every screen is reached.
        fresh = sorted(ids - tapped)
        b = rng.choice(fresh) if fresh and rng.random() < 0.5 else rng.choice(buttons)["id"]
        # Escape quits the window build only; here it is just a key. Quit itself is never sent.
        return tap(b)
    if roll < 0.5:
        x, y = rng.uniform(-20, W + 20), rng.uniform(-20, H + 20)
        send({"do": "pointer", "phase": "down", "x": x, "y": y})
        send({"do": "step", "frames": rng.randint(0, 3)})
        return send({"do": "pointer", "phase": "up", "x": x, "y": y})
    if roll < 0.6:
        x, y = rng.uniform(0, W), rng.uniform(0, H)
        send({"do": "pointer", "phase": "down", "x": x, "y": y})
        for _ in range(rng.randint(1, 5)):
            x, y = x + rng.uniform(-150, 150), y + rng.uniform(-60, 60)
            send({"do": "pointer", "phase": "move", "x": x, "y": y})
            send({"do": "step", "frames": 1})
        return send({"do": "pointer", "phase": "up", "x": x, "y": y})
    if roll < 0.72 and buttons:
        b = rng.choice(buttons)["id"]
        tapped.add(b)
        send({"do": "press", "button": b})
        send({"do": "step", "frames": rng.randint(1, 90)})
        return send({"do": "release", "button": b})
    if roll < 0.8:
        k = rng.choice(KEYS)
        if k == "Escape":
            k = "Left"
        send({"do": "key", "key": k, "phase": "down"})
        send({"do": "step", "frames": rng.randint(0, 20)})
        return send({"do": "key", "key": k, "phase": "up"})
    if roll < 0.85:
        return send({"do": "tilt", "x": rng.uniform(-1.5, 1.5)})
    return send({"do": "step", "frames": rng.randint(0, 120)})


done, bursts, best_level, screens_seen = 0, 0, 1, set()
seen, tapped = set(), set()  # button ids listed at some point, and those pressed
key_waits = set()  # levels on which a key bonus was waited for
started = time.time()
send({"do": "step", "frames": 5})
while done < total:
    buttons = send({"do": "buttons"}).get("buttons", [])
    seen.update(b["id"] for b in buttons)
    state = send({"do": "state"})
    for _ in range(min(20, total - done)):
        act(buttons, state)
        done += 1
    s = send({"do": "state"})
    bursts += 1
    for name, shown in (s.get("screens") or {}).items():
        if shown:
            screens_seen.add(name)
    cups = [c for c in s.get("listCup", []) if c.get("isUsed")]
    lids = [l for l in s.get("listLid", []) if l.get("isUsed")]
    if s.get("coins", 0) < 0:
        fail(f"coins went negative: {s['coins']}")
    if not 0 <= s.get("numberKey", 0) <= 3:
        fail(f"keys out of 0 to 3: {s['numberKey']}")
    if len(cups) != 1 or len(lids) != 1:
        fail(f"{len(cups)} cups and {len(lids)} lids in use")
    if s.get("level", 0) < 1 or s["level"] < best_level:
        fail(f"level went from {best_level} to {s.get('level')}")
    best_level = s["level"]
send({"do": "quit"})
game.wait(timeout=20)
shutil.rmtree(data, ignore_errors=True)
print(json.dumps({"monkey": "ok", "seed": seed, "actions": done, "bursts": bursts,
                  "level": best_level, "screens": sorted(screens_seen),
                  "buttonsSeen": len(seen), "buttonsTapped": len(seen & tapped),
                  "neverTapped": sorted(seen - tapped),
                  "wallSeconds": round(time.time() - started, 1)}))
