# Shared by the robustness tests: big_league STATS DATA NAME writes a league of twelve full
# rosters and a thousand free agents (reports many times larger than a stream buffer): its
# statistics file STATS and its data file DATA, whose league is called NAME.
big_league() {
  awk 'BEGIN {
    print "From the Elias"; print "Kansas City Royals"; print "BATTERS AB H 2B 3B HR BB RBI SB CS"
    for (i = 0; i < 1000; i++) {
      printf "BAT%04d J %d %d 2 1 3 10 12 4 1\n", i, 100 + i % 50, 30 + i % 20
    }
    print ""; print "PITCHERS INN ER BB H W L SV"
    for (i = 0; i < 300; i++) printf "PIT%04d K %d.%d 20 15 50 3 2 1\n", i, 50 + i % 30, i % 3
    print ""
  }' >"$1"
  awk -v stats="$1" -v name="$3" 'BEGIN {
    print "league " name; print "slot C C"; print "slot OF OF"; print "slot P P"
    for (t = 0; t < 12; t++) {
      printf "team T%02d Team Number %d\n", t, t
      for (k = 0; k < 14; k++) {
        printf "add T%02d BAT%04d J %s 25 a Batter %d\n", t, t * 14 + k, k < 2 ? "C" : "OF", k
      }
      for (k = 0; k < 9; k++) printf "add T%02d PIT%04d K P 30 b Pitcher %d\n", t, t * 9 + k, k
    }
    print "= 4/12 " stats
  }' >"$2"
}
