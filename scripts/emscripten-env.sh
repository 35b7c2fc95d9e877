# Sourced by the scripts that run emcc. emcc runs its JavaScript tools with the system's node,
# which may not search the folder where Debian keeps node modules such as acorn.
acorn=$(dpkg -L node-acorn | awk '/\/acorn\/package\.json$/ && !seen { print; seen = 1 }')
export NODE_PATH="$(dirname "$(dirname "$acorn")")${NODE_PATH:+:$NODE_PATH}"
