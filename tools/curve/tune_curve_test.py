#!/usr/bin/env python3
"""Tests of the curve tuner: what a logged run says of smaller budgets, and the picks."""

import io
import json
import os
import sys
import tempfile
import unittest
from contextlib import redirect_stderr, redirect_stdout

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tune_curve  # noqa: E402


class CrashesByBudget(unittest.TestCase):
    def test_a_smaller_budget_ends_at_the_grace_or_the_next_move(self):
        run = tune_curve.Run([1.0, 3.0, 10.0], [2.0, 4.0, 9.0, 12.0])
        cases = [
            (1, 1),  # lost at the next move (3 s), before the grace ends (6 s)
            (2, 2),  # 5 s after move 2: the crash at 9 s comes later
            (3, 4),  # the grace after the last move takes the crash at 12 s
            (4, 4),  # a budget the run never spent: every crash counts
        ]
        for budget, crashes in cases:
            self.assertEqual(run.crashes_by(budget, "naive"), crashes, budget)

    def test_crashes_after_the_next_move_count_as_part_of_a_win(self):
        run = tune_curve.Run([1.0, 3.0, 10.0], [2.0, 4.0, 9.0, 12.0])
        for target, chance in [(1, 1.0), (2, tune_curve.LATE_CRASH_WEIGHT), (3, 0.0)]:
            self.assertEqual(run.win_chance(1, "naive", target), chance, target)

    def test_a_run_that_never_taps_ends_at_the_models_last_tap(self):
        run = tune_curve.Run([], [5.0, 70.0])
        self.assertEqual(run.crashes_by(3, "naive"), 1)  # lost at 4 * 2.5 + 30 s
        self.assertEqual(run.crashes_by(3, "random"), 2)  # a minute of mashing, then 30 s


def runs(model, wins_at, total, moves=(1.0, 2.0, 3.0, 4.0)):
    """`total` runs of `model`, of which run k reaches wins_at[k] crashes before its second move."""
    out = []
    for k in range(total):
        crashes = wins_at[k] if k < len(wins_at) else 0
        out.append(tune_curve.Run(list(moves), [1.5] * crashes))
    return {model: out}


class Picks(unittest.TestCase):
    def levels(self, difficulties):
        return [{"difficulty": d, "MoveCount": 3, "TargetCrash": 99} for d in difficulties]

    def test_a_hard_level_takes_the_target_that_reading_wins_and_mashing_loses(self):
        levels = self.levels(["SUPER_EASY"] * 5 + ["HARD"])
        level = {}
        # Naive: 1 of 20 reaches 3 crashes; the reader: 6 of 20 reach 3; random and patient
        # reach 2 often but 3 once in 20.
        level.update(runs("naive", [3, 2, 2, 2, 2, 2, 2, 2, 2], 20))
        level.update(runs("reader", [3] * 6 + [2] * 4, 20))
        level.update(runs("random", [3] + [2] * 10, 20))
        level.update(runs("patient", [3] + [2] * 12, 20))
        problems = []
        [(index, budget, target, shares)] = tune_curve.pick(levels, {5: level}, [3], problems)
        self.assertEqual((index, budget, target), (5, 3, 3))
        self.assertEqual(problems, [])
        self.assertAlmostEqual(shares["reader"], 0.3)

    def test_a_medium_level_near_its_goal_and_a_level_that_cannot_meet_it(self):
        levels = self.levels(["SUPER_EASY"] * 5 + ["MEDIUM", "HARD"])
        medium = {}
        medium.update(runs("naive", [2] * 7 + [1] * 10, 20))  # 35 % at 2, 85 % at 1
        medium.update(runs("random", [2] * 8, 20))
        medium.update(runs("patient", [2] * 8, 20))
        hard = {}
        hard.update(runs("naive", [1] * 20, 20))  # every run wins every target it can
        hard.update(runs("reader", [1] * 20, 20))
        problems = []
        picked = tune_curve.pick(levels, {5: medium, 6: hard}, [3], problems)
        self.assertEqual([(i, t) for i, _, t, _ in picked], [(5, 2), (6, 1)])
        self.assertEqual(len(problems), 1)
        self.assertIn("level 7 (HARD)", problems[0])


class Files(unittest.TestCase):
    def test_a_log_line_that_is_not_a_run_is_refused(self):
        with tempfile.TemporaryDirectory() as folder:
            catalogue = os.path.join(folder, "Catalogue.json")
            with open(catalogue, "w") as f:
                json.dump({"levels": [{"difficulty": "EASY", "MoveCount": 3, "TargetCrash": 1}]}, f)
            log = os.path.join(folder, "naive.log")
            with open(log, "w") as f:
                f.write("# level run won moves crashes taps time\n0 0 1 2 1 2 4.5\n")
            err = io.StringIO()
            with redirect_stderr(err), redirect_stdout(io.StringIO()):
                code = tune_curve.main(["--catalogue", catalogue, "--naive-log", log])
            self.assertEqual(code, 1)
            self.assertIn("naive.log:2: not a run", err.getvalue())

    def test_write_puts_the_picks_into_the_catalogue_and_prepare_opens_it(self):
        with tempfile.TemporaryDirectory() as folder:
            catalogue = os.path.join(folder, "Catalogue.json")
            levels = [{"difficulty": "SUPER_EASY", "MoveCount": 3, "TargetCrash": 1, "seed": i} for i in range(5)]
            levels.append({"difficulty": "MEDIUM", "MoveCount": 3, "TargetCrash": 1, "seed": 5})
            with open(catalogue, "w") as f:
                json.dump({"levels": levels}, f)
            self.assertEqual(tune_curve.main(["--catalogue", catalogue, "--prepare", "6"]), 0)
            with open(catalogue) as f:
                opened = json.load(f)["levels"]
            self.assertEqual([(l["MoveCount"], l["TargetCrash"]) for l in opened], [(3, 99)] * 5 + [(6, 99)])
            log = os.path.join(folder, "naive.log")
            with open(log, "w") as f:
                for run in range(10):
                    crashes = "0.50,1.50" if run < 6 else "0.50"
                    f.write(f"5 {run} 0 2 {2 if run < 6 else 1} 2 9.0 1.00,2.00 {crashes}\n")
            with redirect_stdout(io.StringIO()), redirect_stderr(io.StringIO()):
                self.assertEqual(tune_curve.main(["--catalogue", catalogue, "--naive-log", log, "--budgets",
                                                  "2-2", "--write"]), 0)
            with open(catalogue) as f:
                tuned = json.load(f)["levels"]
            self.assertEqual((tuned[5]["MoveCount"], tuned[5]["TargetCrash"]), (2, 2))  # 60 % naive, nearest its goal
            self.assertEqual(tuned[0]["TargetCrash"], 99)  # no runs logged: left alone
            self.assertEqual(tuned[5]["seed"], 5)

    def test_the_readme_table_takes_a_lost_levels_numbers_from_the_catalogue(self):
        head = ("| index | level | difficulty | environment | won | moves used / budget | crashes / target | "
                "naive share | random points share | eager share | patient share | junction reader share |\n"
                "|---|---|---|---|---|---|---|---|---|---|---|---|\n")
        rows = ("| 0 | LEVEL 1 | EASY | Docks | yes | 2 / 4 | 3 / 3 | 50% | 40% | 0% | 45% | 60% |\n"
                "| 1 | LEVEL 2 | HARD | Circus | no | - | - | 0% | 0% | 0% | 0% | 0% |\n")
        levels = [{"MoveCount": 4, "TargetCrash": 3}, {"MoveCount": 5, "TargetCrash": 9, "GameMode": "TIME",
                                                       "levelTime": 45}]
        with tempfile.TemporaryDirectory() as folder:
            table = os.path.join(folder, "Table.md")
            with open(table, "w") as f:
                f.write("Some words first.\n\n" + head + rows)
            lines = tune_curve.readme_table(table, levels).splitlines()
        self.assertEqual(lines[2], "| 0 | EASY | Docks | moves | 4 | 3 | yes | 50% | 40% | 0% | 45% | 60% |")
        self.assertEqual(lines[3], "| 1 | HARD | Circus | TIME 45 s | 5 | 9 | no | 0% | 0% | 0% | 0% | 0% |")


if __name__ == "__main__":
    unittest.main()
