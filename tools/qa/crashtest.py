#!/usr/bin/env python3
"""Kills the game with SIGKILL at random moments while the bot plays, restarting on the same data
folder each time. The bot's run tells every save as it begins and once it is on disk
(--save-log). After every kill a fresh run reads the folder back: nothing may need recovery, the
level may never go back, and every value told as on disk must read back as it was, or as a save
that had begun after it (the one the kill caught mid-way). Usage: crashtest.py BINARY KILLS [SEED].
Last line: {"kills":N,"losses":L,...}; exit 1 on a loss."""
import json, os, random, signal, subprocess, sys, tempfile, shutil, time

binary, kills = sys.argv[1], int(sys.argv[2])
seed = int(sys.argv[3]) if len(sys.argv) > 3 else 1
rng = random.Random(seed)
work = tempfile.mkdtemp(prefix="mixcup_crashtest_")
data, save_log, bot_err = (os.path.join(work, n) for n in ("data", "saves.jsonl", "bot.err"))
RECOVERY = ('saved data "', "is damaged")
FLAGS = {"Is On Sound": "isOnSound", "Is Vibration": "isVibration", "Is Rate": "isRate",
         "Is Tilt": "isTilt"}
NUMBERS = {"Level": "level", "Type Level": "typeLevel", "Coins": "coins",
           "Number Level Star": "numberLevelStar", "Number Text Star": "numTxtStar",
           "Number Buy First Deco": "numberFirstDeco", "Number Buy Seconds Deco": "numberSecondsDeco",
           "Number Key": "numberKey"}
LISTS = {"List Cup": "listCup", "List Lid": "listLid"}


def read_back():
    """The saved values as a fresh run loads them, in the save log's plain text; and its log."""
    run = subprocess.run([binary, "--headless", "--seed", "1", "--data-dir", data, "--control", "-"],
                         input='{"do":"step","frames":2}\n{"do":"state"}\n{"do":"quit"}\n',
                         capture_output=True, text=True, timeout=60)
    lines = run.stdout.splitlines()
    state = json.loads(lines[1]) if len(lines) > 1 else {}
    if not state.get("ok"):
        return None, run.stderr
    values = {k: str(int(state[m])) for k, m in NUMBERS.items()}
    values.update({k: "1" if state[m] else "0" for k, m in FLAGS.items()})
    values.update({k: ",".join(str(e["id"]) for e in state[m] if e["isUnlocked"])
                   for k, m in LISTS.items()})
    return values, run.stderr


def told_saves():
    """The notices of the killed run, in order; a line the kill cut short is left out."""
    try:
        with open(save_log) as f:
            for line in f:
                try:
                    notice = json.loads(line)
                except ValueError:
                    continue
                yield notice["save"] == "landed", notice["values"]
    except FileNotFoundError:
        return


losses, restarts, saves_told = 0, 0, 0
accept = {}  # key -> the values a restart may read back
level = 1
started = time.monotonic()


def loss(k, why):
    global losses
    losses += 1
    print(f"kill {k}: {why}", file=sys.stderr)


for k in range(1, kills + 1):
    if os.path.exists(save_log):
        os.remove(save_log)
    with open(bot_err, "w") as err:
        bot = subprocess.Popen([binary, "--headless", "--seed", str(seed * 100000 + k),
                                "--data-dir", data, "--autoplay", "100000",
                                "--save-log", save_log],
                               stdout=subprocess.DEVNULL, stderr=err)
        # Anywhere from start-up to a few levels in (the bot plays about five levels a second).
        time.sleep(rng.random() + (1 if rng.random() < 1 / 3 else 0))
        bot.send_signal(signal.SIGKILL)
        bot.wait()
    restarts += 1
    for landed, values in told_saves():
        saves_told += landed
        for key, value in values.items():
            # On disk: nothing older may come back. Begun: it may have landed before the kill.
            accept[key] = {value} if landed else accept.get(key, set()) | {value}
    now, log = read_back()
    if now is None:
        loss(k, "the folder did not load: " + " | ".join(log.splitlines()[-3:]))
        continue
    for line in log.splitlines():
        if any(r in line for r in RECOVERY):
            loss(k, "recovery was needed: " + line)
            break
    if int(now["Level"]) < level:
        loss(k, f"level went back from {level} to {now['Level']}")
    for key, allowed in sorted(accept.items()):
        if key in now and now[key] not in allowed:
            loss(k, f'"{key}" reads back {now[key]!r}, saved as {" or ".join(sorted(allowed))}')
    if not 0 <= int(now["Number Key"]) <= 3 or int(now["Coins"]) < 0:
        loss(k, f"impossible counters: coins {now['Coins']}, keys {now['Number Key']}")
    level = max(level, int(now["Level"]))
    # What this restart loaded is on disk now, whatever the killed run told.
    accept = {key: {value} for key, value in now.items()}

shutil.rmtree(work, ignore_errors=True)
print(json.dumps({"kills": restarts, "losses": losses, "savesTold": saves_told, "level": level,
                  "coins": int(now["Coins"]) if now else None,
                  "unlocked": f"{now['List Cup']}/{now['List Lid']}" if now else None,
                  "wallSeconds": round(time.monotonic() - started, 1)}))
sys.exit(1 if losses else 0)
