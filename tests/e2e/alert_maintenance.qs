# scenario: maintenance
# The server says the app is under maintenance: the alert stays and the start button never comes.
wait-until-active AlertMaintenance 10
wait 2
expect-active StartButton false
screenshot maintenance.png
