# options: --lang ja
# Solo 8 on a fresh install: the first clear is a new best, stored, reported and shown on the start menu; the
# collection holds exactly the dealt faces. A second game played frame for frame alike ties the best: no new
# best, nothing stored or reported.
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
expect-shown ResultScene(Clone)/NewRec true
expect-setting recBestScr0 < 9999.0
expect-setting recBestScr0 > 10.633
expect-setting recBestScr0 < 10.634
expect-log-count Leaderboard に報告します 1
expect-number ResultScene(Clone)/ScrBoards/Solo/ScrDigs 10
expect-number ResultScene(Clone)/ScrBoards/Solo/BestDigs 10
expect-dealt-collected
wait 1
expect-active AdInterstitial true
tap AdCloseBtn
expect-active AdInterstitial false
tap BackBtn
wait 0.5
expect-active ResultScene(Clone) false
expect-number StartScene(Clone)/BestDigs0 0010
expect-number StartScene(Clone)/BestDigs1 9999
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
expect-shown ResultScene(Clone)/NewRec false
expect-log-count Leaderboard に報告します 1
expect-setting recBestScr0 > 10.633
expect-setting recBestScr0 < 10.634
expect-number ResultScene(Clone)/ScrBoards/Solo/ScrDigs 10
expect-number ResultScene(Clone)/ScrBoards/Solo/BestDigs 10
expect-number StartScene(Clone)/BestDigs0 0010
wait 1
expect-active AdInterstitial true
tap AdCloseBtn
expect-active AdInterstitial false
tap ShareBtn
wait 0.6
expect-shared message クイベット【8まいモード】を10.63秒でクリアしたよ！ #フェノウ #Fennow #Quibbet
