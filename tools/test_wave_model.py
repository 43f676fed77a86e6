#!/usr/bin/env python3
"""The generator model the content checker plays levels with, held to the generator's known
behaviour (spawn windows, stalled bundles, waves waiting for the dead, the time rule's order)."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import wave_model as M  # noqa: E402


def bundle(kind, groups=1, bundle_ms=1000, group_ms=1000, dead_ms=0):
    return {"bundleInterVal": bundle_ms, "timeInterVal": group_ms, "groupMax": groups,
            "zombieTable": {"enemyID": {"enemyId": kind, "enemyDeadInterval": dead_ms}}}


def rule(waves, timed=False, wave_ms=3000, recycle=0):
    t = {"waveMax": len(waves)}
    for i, w in enumerate(waves, start=1):
        row = {"recycle": recycle, "bundleMax": len(w)}
        if timed:
            row["waveInterVal"] = wave_ms
        for j, b in enumerate(w, start=1):
            row["[%d]" % j] = b
        t["[%d]" % i] = row
    return t


class WaveRule(unittest.TestCase):
    def test_group_interval_window(self):
        g = M.Generator(rule([[bundle(0, groups=3)]]), None, lifetime_ms=10 ** 9).run(5)
        times = [t for t, _, _ in g.spawns]
        self.assertEqual(len(times), 3)
        for a, b in zip(times, times[1:]):
            self.assertTrue(951 <= b - a <= 1049, (a, b))

    def test_bundle_longer_than_group_plus_99_never_starts(self):
        waves = [[bundle(0, groups=1), bundle(1, bundle_ms=1200, group_ms=1000)]]
        g = M.Generator(rule(waves), None, lifetime_ms=10 ** 9).run(30)
        self.assertEqual([k for _, k, _ in g.spawns], [0])
        ok = [[bundle(0, groups=1), bundle(1, bundle_ms=1099, group_ms=1000)]]
        g = M.Generator(rule(ok), None, lifetime_ms=10 ** 9).run(30)
        self.assertEqual([k for _, k, _ in g.spawns], [0, 1])

    def test_next_wave_waits_for_the_last_enemy_of_the_wave(self):
        g = M.Generator(rule([[bundle(0, groups=3)], [bundle(1, groups=3)]]), None,
                        lifetime_ms=6000).run(30)
        first_wave = [t for t, k, _ in g.spawns if k == 0]
        second = [t for t, k, _ in g.spawns if k == 1]
        last_death = first_wave[-1] + 6000
        self.assertTrue(last_death <= second[0] <= last_death + 40, (last_death, second[0]))
        self.assertIsNotNone(g.cleared_at)

    def test_replay_is_always_wave_one(self):
        g = M.Generator(rule([[bundle(0)], [bundle(1)]], recycle=1), None, lifetime_ms=500).run(20)
        kinds = [k for _, k, _ in g.spawns]
        self.assertEqual(kinds[:2], [0, 1])
        self.assertEqual(set(kinds[2:]), {0})


class TimeRule(unittest.TestCase):
    def test_order_of_bundles(self):
        tt = rule([[bundle(11), bundle(12), bundle(13)], [bundle(21), bundle(22), bundle(23)]],
                  timed=True, recycle=1)
        g = M.Generator(None, tt, lifetime_ms=10 ** 9).run(40)
        kinds = [k for _, k, _ in g.spawns]
        # bundle 1 of wave 1 twice; a wave's last bundle is loaded as the next wave begins;
        # the last wave's one comes as the extra enemy; then the first recycled wave replays
        self.assertEqual(kinds[:7], [11, 11, 12, 13, 21, 22, 23])
        self.assertEqual(kinds[7:10], [11, 11, 12])
        self.assertTrue(all(not w for _, _, w in g.spawns))

    def test_intervals_above_the_wave_interval_stall(self):
        tt = rule([[bundle(1, groups=3, group_ms=3200)]], timed=True, wave_ms=3000)
        g = M.Generator(None, tt, lifetime_ms=10 ** 9).run(60)
        self.assertEqual(len(g.spawns), 1)


if __name__ == "__main__":
    unittest.main()
