#!/usr/bin/env node
// talvane-collab --data-dir PATH [--port N]
import { startCollabServer } from './collabServer.mjs'

function parseArguments(argv) {
  const options = { dataDir: null, port: 8788 }
  for (let i = 0; i < argv.length; i += 1) {
    const flag = argv[i]
    const value = () => {
      if (i + 1 >= argv.length) throw new Error(`${flag} needs a value`)
      return argv[++i]
    }
    if (flag === '--data-dir') options.dataDir = value()
    else if (flag === '--port') {
      const text = value()
      const port = Number(text)
      if (!/^\d+$/.test(text) || port > 65535)
        throw new Error(`--port needs a whole number from 0 to 65535, not "${text}"`)
      options.port = port
    } else throw new Error(`unknown option ${flag}`)
  }
  if (!options.dataDir) throw new Error("--data-dir is required (the local server's data folder)")
  return options
}

let options
try {
  options = parseArguments(process.argv.slice(2))
} catch (error) {
  console.error(`talvane-collab: ${error.message}\nusage: talvane-collab --data-dir PATH [--port N]`)
  process.exit(2)
}

try {
  const server = await startCollabServer({ ...options, log: (line) => console.error(`talvane-collab: ${line}`) })
  console.log(`talvane-collab listening on ${server.url}`)
  const stop = async () => {
    await server.stop()
    process.exit(0)
  }
  process.on('SIGINT', stop)
  process.on('SIGTERM', stop)
} catch (error) {
  console.error(`talvane-collab: ${error.message}`)
  process.exit(1)
}
