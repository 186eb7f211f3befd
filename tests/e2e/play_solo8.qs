# A whole 8-card game from the title to the result and back: the pair counter and the clock run, a miss
# counts nothing, the best time and the collection are kept and the start menu shows the new best.
wait-until-active StartButton 10
wait 0.5
tap StartButton
wait-until-active ModeBtn0 5
wait 2.5
expect-setting recBestScr0 = 9999
tap ModeBtn0
wait-until-active GameScene0(Clone) 1
wait 1
expect-number GameScene0(Clone)/Menus/Solo/Find0* 0
tap-miss
wait 2.5
expect-number GameScene0(Clone)/Menus/Solo/Find0* 0
tap-pair
wait 2.5
expect-number GameScene0(Clone)/Menus/Solo/Find0* 1
expect-number GameScene0(Clone)/Menus/Solo/Time* 0006
tap-pair
wait 2.5
tap-pair
wait 2.5
expect-number GameScene0(Clone)/Menus/Solo/Find0* 3
tap-pair
wait-until-active ResultScene(Clone) 6
expect-active GameScene0(Clone) false
expect-shown ResultScene(Clone)/ScrBoards/Solo true
expect-shown ResultScene(Clone)/ScrBoards/Versus false
expect-setting recBestScr0 < 9999
expect-setting recBestScr1 = 9999
expect-number ResultScene(Clone)/ScrBoards/Solo/ScrDigs 13
expect-dealt-collected
expect-collected-count 4
expect-log Leaderboard
wait 1
screenshot result.png
expect-active AdInterstitial true
tap AdCloseBtn
expect-active AdInterstitial false
tap BackBtn
wait 0.5
expect-active ResultScene(Clone) false
expect-number StartScene(Clone)/BestDigs0 0013
expect-number StartScene(Clone)/BestDigs1 9999
expect-music playing
