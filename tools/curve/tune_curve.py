#!/usr/bin/env python3
"""Picks each level's move budget and crash target from one logged checker run.

Run the checker once with every TargetCrash out of reach (99) and every MoveCount at the
largest budget to consider, with --naive-log and --player-log. Each log line carries the
level time of every move spent and every crash reached. A run plays the same whatever the
target, and the same whatever the budget up to its next move after the budget, so from one
run this tool tells, for every budget and target, whether that run would have won: with a
budget of M moves the level is lost 5 s after move M, or at the model's last tap, and the
run's world is the logged one until its move M + 1. A run that reaches the target only
with crashes between that move and the end of the grace counts as 0.4 of a win (the
smaller budget's world makes some of them, not all): the checker, run again on the
result, measures the real shares.

For every level it picks the pair that puts it where its place in the catalogue wants it,
over every model of the panel, not the naive player alone (see content/README.md, "Tuning
the curve"), and with --write puts the pairs into the catalogue.

  tune_curve.py --catalogue content/levels/Catalogue.json --naive-log N.log \
      --player-log P.log [--budgets 3-6] [--write]

--prepare HIGH readies the catalogue for that logged run: every TargetCrash 99 and every
MoveCount HIGH (the first five levels keep theirs).

--readme-table TABLE.md prints the table of the shipped levels for content/README.md
from a checker table and the catalogue, and does nothing else.
"""

import argparse
import json
import sys

GRACE = 5.0  # seconds after the last move before an unreached target loses
RUN_GRACE = 30.0  # the checker's time a run goes on after its model's last possible tap
LONGEST_WAIT = 2.5
MODELS = ["naive", "random", "eager", "patient", "reader"]
# How often a run that reaches the target only with the crashes after its next move still
# wins with the smaller budget; measured on the shipped catalogue (its check against the
# tool's shares), where the truth lay about 0.4 of the way between the two counts.
LATE_CRASH_WEIGHT = 0.4


def last_tap(model, budget):
    """The checker's last possible tap of a model on a level of `budget` moves."""
    moves = budget + 1
    if model == "naive":
        return moves * LONGEST_WAIT
    if model == "random":
        return 60.0
    if model == "eager":
        return moves * LONGEST_WAIT
    if model == "patient":
        return 25.0 + moves * LONGEST_WAIT
    return moves * 10.5  # the junction reader: bored after 10 s, settles 0.5 s


def times(text):
    return [] if text == "-" else [float(t) for t in text.split(",")]


class Run:
    def __init__(self, moves, crashes):
        self.moves = moves
        self.crashes = crashes

    def crashes_by(self, budget, model):
        """Crashes this run reaches when the level allows `budget` moves."""
        end = last_tap(model, budget) + RUN_GRACE
        if len(self.moves) >= budget:
            end = min(end, self.moves[budget - 1] + GRACE)
            if len(self.moves) > budget:
                end = min(end, self.moves[budget])
        return sum(1 for c in self.crashes if c <= end + 1e-6)

    def crashes_by_grace(self, budget, model):
        """Crashes of the logged world up to the end of the grace after move `budget`, later
        moves and all: more than the smaller budget would make."""
        end = last_tap(model, budget) + RUN_GRACE
        if len(self.moves) >= budget:
            end = min(end, self.moves[budget - 1] + GRACE)
        return sum(1 for c in self.crashes if c <= end + 1e-6)

    def win_chance(self, budget, model, target):
        """1 when the run surely wins, LATE_CRASH_WEIGHT when it wins only with the crashes
        after its next move, else 0."""
        if self.crashes_by(budget, model) >= target:
            return 1.0
        return LATE_CRASH_WEIGHT if self.crashes_by_grace(budget, model) >= target else 0.0


def read_logs(naive_path, player_path, problems):
    """{level: {model: [Run]}} from the two logs; a line that is not a run is a problem."""
    runs = {}

    def add(level, model, fields, where):
        if len(fields) < 2:
            problems.append(f"{where}: no move and crash times (a checker older than the tool?)")
            return
        try:
            run = Run(times(fields[-2]), times(fields[-1]))
        except ValueError:
            problems.append(f"{where}: cannot read the times '{fields[-2]} {fields[-1]}'")
            return
        runs.setdefault(level, {}).setdefault(model, []).append(run)

    for path, has_model in ((naive_path, False), (player_path, True)):
        if not path:
            continue
        with open(path, encoding="utf-8") as f:
            for n, line in enumerate(f, 1):
                fields = line.split()
                if not fields or fields[0].startswith("#"):
                    continue
                where = f"{path}:{n}"
                want = 10 if has_model else 9
                if len(fields) != want or not fields[0].isdigit():
                    problems.append(f"{where}: not a run of the checker's log")
                    continue
                model = fields[1] if has_model else "naive"
                if model not in MODELS:
                    problems.append(f"{where}: unknown model '{model}'")
                    continue
                add(int(fields[0]), model, fields, where)
    return runs


def shares(level_runs, budget, target):
    out = {}
    for model in MODELS:
        rs = level_runs.get(model, [])
        out[model] = sum(r.win_chance(budget, model, target) for r in rs) / len(rs) if rs else None
    return out


def over(value, limit):
    return 0.0 if value is None else max(0.0, value - limit)


def under(value, limit):
    return 0.0 if value is None else max(0.0, limit - value)


def medium_goal(rank, count):
    """The naive share a MEDIUM level aims at: a third at the first, a fifth at the last."""
    return 0.34 - 0.14 * (rank / (count - 1) if count > 1 else 0)


def score(place, s, budget, budget_now, target):
    """Lower is better: the misses of the goals first, then the preferences."""
    kind, goal = place
    naive, rnd, patient, reader = s["naive"], s["random"], s["patient"], s["reader"]
    keep = abs(budget - budget_now) * 0.001
    if kind == "first":
        low = min(v for v in (naive, rnd, patient, reader) if v is not None)
        return (under(low, 0.70), -target, keep)
    if kind == "easy":
        return (under(naive, 0.50), -target, keep)
    if kind == "medium":
        miss = under(naive, 0.17) + over(naive, 0.38) + over(rnd, 0.42) + over(patient, 0.42)
        return (miss, abs(naive - goal) + keep, target)
    # HARD: unaimed play, mashing and waiting lose; reading wins at least twice as often.
    # Where no target makes reading pay, the level still takes one that unaimed play wins
    # now and then, so that the search can prove it.
    miss = over(naive, 0.08) + over(rnd, 0.12) + over(patient, 0.12)
    reader = reader or 0.0
    reading = under(reader, 2.5 * naive) + under(reader, 0.04)
    return (miss, reading, -(reader - 2 * naive) + abs(naive - 0.04) + keep, target)


def places(levels):
    mediums = [i for i, l in enumerate(levels) if l["difficulty"] == "MEDIUM"]
    out = []
    for i, level in enumerate(levels):
        d = level["difficulty"]
        if i < 5:
            out.append(("first", None))
        elif d in ("EASY", "SUPER_EASY"):
            out.append(("easy", None))
        elif d == "MEDIUM":
            out.append(("medium", medium_goal(mediums.index(i), len(mediums))))
        else:
            out.append(("hard", None))
    return out


def pick(levels, runs, budgets, problems):
    """[(index, budget, target, shares)] for the levels the logs cover."""
    picked = []
    for i, (level, place) in enumerate(zip(levels, places(levels))):
        if i not in runs:
            continue
        budget_now = level["MoveCount"]
        # The first five keep the budget they teach with, the breathers theirs.
        options = [budget_now] if place[0] in ("first", "easy") else budgets
        highest = max(r.crashes_by(max(options), m) for m, rs in runs[i].items() for r in rs)
        best = None
        for budget in options:
            for target in range(1, max(highest, 1) + 1):
                s = shares(runs[i], budget, target)
                key = score(place, s, budget, budget_now, target)
                if best is None or key < best[0]:
                    best = (key, budget, target, s)
        if best[0][0] > 0 or (place[0] == "hard" and best[0][1] > 0):
            problems.append(f"level {i + 1} ({level['difficulty']}): no budget and target meet its goals; "
                            f"the nearest is {best[1]} moves, {best[2]} crashes")
        picked.append((i, best[1], best[2], best[3]))
    return picked


def percent(v):
    return "-" if v is None else f"{v * 100:.0f}%"


def readme_table(table_path, levels):
    """The table of the shipped levels from a checker table and the catalogue."""
    columns = None
    rows = []
    with open(table_path, encoding="utf-8") as f:
        for line in f:
            cells = [c.strip() for c in line.strip().strip("|").split("|")]
            if columns is None and "index" in cells:
                columns = cells
            elif columns and len(cells) == len(columns) and cells[0].isdigit():
                rows.append(dict(zip(columns, cells)))
    if not columns:
        raise ValueError(f"{table_path}: no checker table")
    models = ["naive share", "random points share", "eager share", "patient share", "junction reader share"]
    out = ["| index | difficulty | network | mode | budget | target | proven | " +
           " | ".join(m.replace(" share", "") for m in models) + " |",
           "|" + "---|" * (7 + len(models))]
    for row in rows:
        i = int(row["index"])
        level = levels[i] if i < len(levels) else {}
        budget = row.get("moves used / budget", "").split("/")[-1].strip()
        target = row.get("crashes / target", "").split("/")[-1].strip()
        budget = budget if budget.isdigit() else str(level.get("MoveCount", "-"))
        target = target if target.isdigit() else str(level.get("TargetCrash", "-"))
        mode = f"TIME {level.get('levelTime', 0):.0f} s" if level.get("GameMode") == "TIME" else "moves"
        proven = "yes" if row.get("won") == "yes" else "no"
        out.append(f"| {i} | {row['difficulty']} | {row['environment']} | {mode} | {budget} | {target} | "
                   f"{proven} | " + " | ".join(row.get(m, "-") for m in models) + " |")
    return "\n".join(out) + "\n"


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--catalogue", required=True)
    parser.add_argument("--naive-log")
    parser.add_argument("--player-log")
    parser.add_argument("--budgets", default="3-6", help="budgets to consider, as LOW-HIGH")
    parser.add_argument("--write", action="store_true", help="put the picks into the catalogue")
    parser.add_argument("--only", help="pick for these level indices only, as I,J,...")
    parser.add_argument("--prepare", type=int, metavar="HIGH", help="ready the catalogue for the logged run")
    parser.add_argument("--readme-table", metavar="TABLE", help="print content/README.md's table and stop")
    args = parser.parse_args(argv)

    with open(args.catalogue, encoding="utf-8") as f:
        text = f.read()
    catalogue = json.loads(text)
    levels = catalogue["levels"]
    if args.prepare is not None:
        if args.prepare < 1:
            print("tune_curve: --prepare wants a budget of 1 or more", file=sys.stderr)
            return 1
        for i, level in enumerate(levels):
            level["TargetCrash"] = 99
            if i >= 5:
                level["MoveCount"] = args.prepare
        with open(args.catalogue, "w", encoding="utf-8") as f:
            f.write(json.dumps(catalogue, indent=2, ensure_ascii=False) + "\n")
        return 0
    if args.readme_table:
        try:
            sys.stdout.write(readme_table(args.readme_table, levels))
        except (OSError, ValueError, KeyError) as e:
            print(f"tune_curve: {e}", file=sys.stderr)
            return 1
        return 0
    try:
        low, high = (int(v) for v in args.budgets.split("-"))
        if not 1 <= low <= high:
            raise ValueError
    except ValueError:
        print(f"tune_curve: --budgets wants LOW-HIGH with 1 <= LOW <= HIGH, not '{args.budgets}'", file=sys.stderr)
        return 1
    if not args.naive_log and not args.player_log:
        print("tune_curve: give --naive-log, --player-log or both", file=sys.stderr)
        return 1

    problems = []
    try:
        runs = read_logs(args.naive_log, args.player_log, problems)
    except OSError as e:
        print(f"tune_curve: {e}", file=sys.stderr)
        return 1
    if problems and not runs:
        for p in problems:
            print(f"tune_curve: {p}", file=sys.stderr)
        return 1
    if args.only:
        try:
            keep = {int(v) for v in args.only.split(",")}
        except ValueError:
            print(f"tune_curve: --only wants level indices joined by commas, not '{args.only}'", file=sys.stderr)
            return 1
        runs = {i: r for i, r in runs.items() if i in keep}
    picked = pick(levels, runs, list(range(low, high + 1)), problems)

    print("| index | difficulty | budget | target | " + " | ".join(MODELS) + " |")
    print("|" + "---|" * (4 + len(MODELS)))
    for i, budget, target, s in picked:
        print(f"| {i} | {levels[i]['difficulty']} | {budget} | {target} | " +
              " | ".join(percent(s[m]) for m in MODELS) + " |")
    for p in problems:
        print(f"tune_curve: {p}", file=sys.stderr)

    if args.write:
        for i, budget, target, _ in picked:
            levels[i]["MoveCount"] = budget
            levels[i]["TargetCrash"] = target
        with open(args.catalogue, "w", encoding="utf-8") as f:
            f.write(json.dumps(catalogue, indent=2, ensure_ascii=False) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
