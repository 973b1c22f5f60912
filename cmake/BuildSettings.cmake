# Settings of the build the game shows or opens: its version (the project's, set once in the top
# CMakeLists), the support address and the players' chat group. They reach the code through one
# generated header, BuildInfo.h. A support address is an e-mail address, opened as a mailto: link;
# the chat group's invite is an https: link. Anything else is refused here, before a build.
set(ORVALE_SUPPORT_MAIL "support@orvale.example" CACHE STRING "The support address the settings panel mails to")
set(ORVALE_CHAT_INVITE "https://chat.orvale.example/invite" CACHE STRING
    "The players' chat group invite link the settings panel opens (https only)")

# Visible ASCII without quotes or backslashes: the values go into C++ string literals and links.
set(_orvale_link_chars "^[a-zA-Z0-9._~:/?#@!$&()*+,;=%-]+$")
if(NOT ORVALE_SUPPORT_MAIL MATCHES "${_orvale_link_chars}" OR NOT ORVALE_SUPPORT_MAIL MATCHES "^[^@:/]+@[^@:/]+\\.[^@:/]+$")
  message(FATAL_ERROR "ORVALE_SUPPORT_MAIL must be a plain e-mail address (name@domain), not '${ORVALE_SUPPORT_MAIL}'")
endif()
if(NOT ORVALE_CHAT_INVITE MATCHES "${_orvale_link_chars}" OR NOT ORVALE_CHAT_INVITE MATCHES "^https://[^/]+")
  message(FATAL_ERROR "ORVALE_CHAT_INVITE must be an https:// link, not '${ORVALE_CHAT_INVITE}'")
endif()

set(ORVALE_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
configure_file(${PROJECT_SOURCE_DIR}/cmake/BuildInfo.h.in ${ORVALE_GENERATED_DIR}/BuildInfo.h @ONLY)
target_include_directories(orvale_options INTERFACE ${ORVALE_GENERATED_DIR})
