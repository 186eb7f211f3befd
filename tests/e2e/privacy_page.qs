# The title's privacy button slides the in-app web view in over the title; its close button slides it away.
wait-until-active StartButton 10
wait 0.5
tap PrivacyButton
wait 1
expect-active WebViewObj true
expect-log /appli/privacy/
screenshot privacy.png
tap CloseBtn
wait 1
expect-active WebViewObj false
tap StartButton
wait-until-active ModeBtn0 5
