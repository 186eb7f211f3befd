# scenario: maintenance
# The server says the app is under maintenance: the alert stays and the start button never comes.
wait-until-active AlertMaintenance 10
wait 2
expect-active StartButton false
# The title's buttons lie under the service's tap blocker: a tap there reaches nothing.
tap PrivacyButton
wait 1
expect-active WebViewObj false
expect-active AlertMaintenance true
screenshot maintenance.png
