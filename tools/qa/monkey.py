#!/usr/bin/env python3
"""Random input across every screen the game reaches: taps anywhere and on listed buttons, drags,
holds, keys, tilts and random step counts, through the control channel. After each burst the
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


def act(buttons):
    roll = rng.random()
    if roll < 0.35 and buttons:
        b = rng.choice(buttons)
        # Escape quits the window build only; here it is just a key. Quit itself is never sent.
        return send({"do": "tap", "button": b["id"]})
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
started = time.time()
send({"do": "step", "frames": 5})
while done < total:
    buttons = send({"do": "buttons"}).get("buttons", [])
    for _ in range(min(20, total - done)):
        act(buttons)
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
                  "wallSeconds": round(time.time() - started, 1)}))
