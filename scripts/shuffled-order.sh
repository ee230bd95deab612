# Sourced by the scripts that run tests: every test binary runs its tests in
# a shuffled order, so a test that leans on what an earlier one left shows
# up the day it is written. The seed is DRAVIX_TEST_SEED when that is set
# (to replay a run's order), otherwise a new one; it is printed either way.
DRAVIX_TEST_SEED=${DRAVIX_TEST_SEED:-$(( (RANDOM << 15 | RANDOM) % 99999 + 1 ))}
export DRAVIX_TEST_SEED GTEST_SHUFFLE=1 GTEST_RANDOM_SEED=$DRAVIX_TEST_SEED
echo "Tests run in shuffled order, seed $DRAVIX_TEST_SEED (DRAVIX_TEST_SEED=$DRAVIX_TEST_SEED replays it)"
