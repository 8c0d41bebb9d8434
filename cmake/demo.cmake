# Runs both programs on the bundled samples and shows what they write and their exit codes.
# Called with -DMARGINEER=... -DPAGOMET=... from the samples folder.
function(show title)
  message("== ${title}")
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE code)
  message("   (exit code ${code})")
endfunction()

show("margineer *.TXT /V2" ${MARGINEER} *.TXT /V2)
show("margineer LISTING.PAS /P12" ${MARGINEER} LISTING.PAS /P12)
show("pagomet *.* /60 MANUSCR*.TXT /S" ${PAGOMET} *.* /60 MANUSCR*.TXT /S)
