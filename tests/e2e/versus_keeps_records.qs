# options: --lang ja
# A two-sided match after a solo one leaves the collection and the best times as the solo match left them.
wait-until-active StartButton 10
wait 0.5
tap StartButton
wait-until-active ModeBtn0 5
wait 2.5
tap ModeBtn0
wait-until-active GameScene0(Clone) 1
wait 1
tap-pair
wait 2.5
tap-pair
wait 2.5
tap-pair
wait 2.5
tap-pair
wait-until-active ResultScene(Clone) 6
wait 1
expect-active AdInterstitial true
tap AdCloseBtn
expect-active AdInterstitial false
expect-collected-count 4
tap BackBtn
wait 0.5
expect-active ResultScene(Clone) false
tap ModeBtn2
wait-until-active GameScene2(Clone) 1
wait 1
tap-miss
wait 3
tap-pair
wait 2.5
tap-pair
wait 2.5
tap-pair
wait 2.5
tap-pair
wait 2.5
tap-pair
wait 2.5
tap-pair
wait 2.5
tap-pair
wait 2.5
tap-pair
wait 2.5
tap-pair
wait 2.5
tap-pair
wait 2.5
tap-pair
wait 2.5
tap-pair
wait 2.5
tap-pair
wait 2.5
tap-pair
wait 2.5
tap-pair
wait 2.5
tap-pair
wait 2.5
tap-pair
wait 2.5
tap-pair
wait-until-active ResultScene(Clone) 6
expect-number ResultScene(Clone)/ScrBoards/Versus/TaviDigObj 0
expect-number ResultScene(Clone)/ScrBoards/Versus/TomuDigObj 18
expect-collected-count 4
expect-setting recBestScr0 > 10.633
expect-setting recBestScr0 < 10.634
expect-setting recBestScr1 = 9999.0
expect-log-count Leaderboard に報告します 1
wait 1
expect-active AdInterstitial true
tap AdCloseBtn
expect-active AdInterstitial false
tap ShareBtn
wait 0.6
expect-shared message クイベットで対戦したよ！先攻 0枚：後攻 18で後攻の勝ち！ #フェノウ #Fennow #Quibbet
expect-shared image none
screenshot versus_result.png
