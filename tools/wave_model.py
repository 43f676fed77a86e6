"""A model of the game's enemy generator (wave rule and time rule, stepped once per 60 fps
frame), used by the content checker to play each level's rules for a few minutes with a
player who kills every enemy a few seconds after it appears. It reports what came and when,
so the checker can tell a rule that stalls or never brings what the level's task needs."""

FRAME_MS = 1000.0 / 60.0


def rr(a, b):
    """readRecursive: the next index, or -1 past the maximum."""
    return a + 1 if a + 1 <= b else -1


class Rule:
    def __init__(self, table, timed):
        self.t = table
        self.timed = timed
        self.wave = self.bundle = self.group = 1
        self.total = self.bundle_max = self.group_max = 0
        self.bundle_interval = self.group_interval = self.wave_interval = 0
        self.generate_now = True
        self.first_call = True
        self.bundle_wait = timed
        self.wave_wait = False
        self.replay = False
        self.chosen = False
        self.replay_wave = 1
        self.one_wave_out = False
        self.last_wave = False
        self.start = 0
        self.attr = None
        self.recycle = []

    def w(self, w):
        return self.t["[%d]" % w]

    def b(self, w, b):
        return self.w(w)["[%d]" % b]


class Generator:
    def __init__(self, wave_table, time_table, lifetime_ms=4000, shared_load=False):
        # shared_load: the time rule's bundle loads write the wave rule's group members too,
        # as its replay does (one reading of the generator); content must survive both.
        self.shared_load = shared_load
        self.W = Rule(wave_table, False) if wave_table else None
        self.T = Rule(time_table, True) if time_table else None
        self.now = 0
        self.enemies = []       # (kind, wave enemy, removal time)
        self.spawns = []        # (time, kind, from the wave rule)
        self.spawned_records = []
        self.wave_count = 0
        self.lifetime = lifetime_ms
        self.cleared_at = None  # first time the last wave had come and no wave enemy lived
        for r in (self.W, self.T):
            if r is None:
                continue
            r.total = int(r.t["waveMax"])
            r.bundle_max = int(r.w(1)["bundleMax"])
            first = r.b(1, 1)
            r.group_max = int(first["groupMax"])
            r.bundle_interval = int(first["bundleInterVal"])
            r.group_interval = int(first["timeInterVal"])
            r.recycle = [w for w in range(1, r.total + 1) if int(r.w(w)["recycle"]) != 0]
            r.attr = first
            if r.timed:
                r.wave_interval = int(r.w(1)["waveInterVal"])

    # updateGeneratorData: writes the WAVE rule's group members whatever the rule
    def update_generator_data(self, src, w, b):
        bd = src.b(w, b)
        if self.W is not None:
            self.W.group_max = int(bd["groupMax"])
            self.W.group_interval = int(bd["timeInterVal"])
            self.W.group = 1
        src.attr = bd

    def create(self, bd, wave_enemy):
        rec = bd["zombieTable"]["enemyID"]
        kind = int(rec["enemyId"])
        dead = int(rec["enemyDeadInterval"])
        self.enemies.append((kind, wave_enemy, self.now + self.lifetime + dead))
        self.spawns.append((self.now, kind, wave_enemy))
        self.spawned_records.append(rec)
        if wave_enemy:
            self.wave_count += 1

    # ---- wave rule
    def wave_wait_ok(self):
        W = self.W
        e = self.now - W.start
        i = W.bundle_interval if W.bundle_wait else W.group_interval
        if i - 49 <= e <= i + 49:
            W.bundle_wait = False
            W.generate_now = True
            return True
        return False

    def excute(self):
        W = self.W
        if W.first_call:
            W.first_call = False
        elif not self.wave_wait_ok():
            if self.now - W.start > W.group_interval + 50:
                W.start = self.now
            return
        while W.generate_now:
            if W.replay:
                if not W.chosen:
                    if not W.recycle:
                        W.generate_now = False
                        return
                    W.replay_wave = 1  # Rand(0, n) from its start state is always 0
                    W.bundle_max = int(W.w(W.replay_wave)["bundleMax"])
                    W.bundle = 1
                    bd = W.b(W.replay_wave, 1)
                    W.group_max, W.bundle_interval = int(bd["groupMax"]), int(bd["bundleInterVal"])
                    W.group_interval = int(bd["timeInterVal"])
                    self.update_generator_data(W, W.replay_wave, 1)
                    W.chosen = True
                if W.group == -1:
                    W.bundle = rr(W.bundle, W.bundle_max)
                    if W.bundle == -1:
                        W.chosen = False
                        if self.enemies:
                            W.one_wave_out = True
                            W.first_call = True
                            return
                        continue
                    self.update_generator_data(W, W.replay_wave, W.bundle)
                    W.bundle_interval = int(W.b(W.replay_wave, W.bundle)["bundleInterVal"])
                    W.bundle_wait = True
            elif W.group == -1:
                W.bundle = rr(W.bundle, W.bundle_max)
                if W.bundle == -1:
                    W.wave = rr(W.wave, W.total)
                    if W.wave == -1:
                        W.replay = True
                        W.last_wave = True
                        W.first_call = True
                        return
                    W.bundle_max = int(W.w(W.wave)["bundleMax"])
                    W.bundle = 1
                    if self.enemies:
                        W.one_wave_out = True
                        W.first_call = True
                        self.update_generator_data(W, W.wave, 1)
                        return
                self.update_generator_data(W, W.wave, W.bundle)
                W.bundle_interval = int(W.b(W.wave, W.bundle)["bundleInterVal"])
                W.bundle_wait = True
            if not W.bundle_wait:
                self.create(W.attr, True)
                W.group = rr(W.group, W.group_max)
            W.start = self.now
            W.generate_now = False

    # ---- time rule
    def time_wait_ok(self):
        T = self.T
        e = self.now - T.start
        if T.wave_wait:
            i = T.wave_interval
        elif T.bundle_wait:
            i = T.bundle_interval
        else:
            i = T.group_interval
        if i - 49 <= e <= i + 49:
            if T.wave_wait:
                T.wave_wait = False
                T.bundle_wait = False
            elif T.bundle_wait:
                T.bundle_wait = False
            T.generate_now = True
            return True
        return False

    def load(self, T, w, b):
        bd = T.b(w, b)
        T.group_max, T.group_interval, T.group = int(bd["groupMax"]), int(bd["timeInterVal"]), 1
        T.attr = bd
        T.bundle_interval = int(bd["bundleInterVal"])
        if self.shared_load and self.W is not None:
            self.W.group_max, self.W.group_interval, self.W.group = T.group_max, T.group_interval, 1

    def excute_for_time(self):
        T = self.T
        if T.first_call:
            T.first_call = False
        elif not self.time_wait_ok():
            if self.now - T.start > T.wave_interval + 50:
                T.start = self.now
            return
        while T.generate_now:
            if T.replay:
                if not T.chosen:
                    if not T.recycle:
                        T.generate_now = False
                        return
                    T.replay_wave = T.recycle[0]
                    T.bundle_max = int(T.w(T.replay_wave)["bundleMax"])
                    T.bundle = 1
                    bd = T.b(T.replay_wave, 1)
                    T.group_max, T.bundle_interval = int(bd["groupMax"]), int(bd["bundleInterVal"])
                    T.group_interval = int(bd["timeInterVal"])
                    self.update_generator_data(T, T.replay_wave, 1)
                    T.chosen = True
                if T.group == -1:
                    if not T.wave_wait and not T.bundle_wait:
                        self.load(T, T.replay_wave, T.bundle)
                    T.bundle_wait = True
                    T.bundle = rr(T.bundle, T.bundle_max)
                    if T.bundle == -1:
                        T.chosen = False
                        T.wave_wait = True
                        T.bundle_wait = False
                        return
            elif T.group == -1:
                if not T.wave_wait and not T.bundle_wait:
                    self.load(T, T.wave, T.bundle)
                T.bundle_wait = True
                T.bundle = rr(T.bundle, T.bundle_max)
                if T.bundle == -1:
                    T.wave = rr(T.wave, T.total)
                    if T.wave == -1:
                        self.create(T.attr, False)
                        T.replay = True
                        return
                    T.bundle_max = int(T.w(T.wave)["bundleMax"])
                    T.wave_interval = int(T.w(T.wave)["waveInterVal"])
                    T.bundle = 1
                    T.wave_wait = True
                    T.bundle_wait = False
                    return
            if not T.bundle_wait:
                self.create(T.attr, False)
                T.group = rr(T.group, T.group_max)
            T.start = self.now
            T.generate_now = False

    # ---- the map's spawning step, once per frame
    def step(self):
        alive = []
        for e in self.enemies:
            if e[2] <= self.now:
                if e[1]:
                    self.wave_count -= 1
            else:
                alive.append(e)
        self.enemies = alive
        if self.W is not None:
            if not self.W.one_wave_out:
                self.excute()
            elif self.wave_count <= 0:
                self.W.one_wave_out = False
            if self.W.last_wave and self.wave_count < 1 and self.cleared_at is None:
                self.cleared_at = self.now
        if self.T is not None:
            self.excute_for_time()

    def run(self, seconds):
        frame = 0
        while self.now < seconds * 1000:
            self.now = int(frame * FRAME_MS)
            self.step()
            frame += 1
        return self
