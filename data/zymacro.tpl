; Macro templates: each template starts with a [MACRO_TEMPLATE name] line.
[MACRO_TEMPLATE Telnet login]
; Telnet login to $connection$ as $user$
connect '$connection$:23'
setsync 1
settitle '$CONNECTION$'
wait 'login:'
sendln '$user$'
wait 'assword:'
passwordbox 'Password of $user$ on $connection$' 'Login'
sendln inputstr
[MACRO_TEMPLATE Log the session]
; The session is logged to a new file in the logs folder
$LOGIT$
[MACRO_TEMPLATE SEPARATOR]
[MACRO_TEMPLATE Ask for a value]
; $[1]$ is asked for once when the macro runs
sendln '$[1]$'
[MACRO_TEMPLATE Answer a yes/no question]
wait "yes/no" "assword:"
if result = 2 goto pswd
sendln 'yes'
wait 'assword:'
:pswd
