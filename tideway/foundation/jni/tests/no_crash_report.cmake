# Fails when the VM wrote a crash report into DIR.
file(GLOB reports ${DIR}/hs_err_*)
if(reports)
  message(FATAL_ERROR "VM crash reports: ${reports}")
endif()
