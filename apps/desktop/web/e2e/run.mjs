#!/usr/bin/env node
// Runs every e2e/*.e2e.mjs journey one after another against a built front end.
// Each journey is a node script that exits non-zero on failure.
import { spawn } from 'node:child_process'
import { existsSync } from 'node:fs'
import { readdir } from 'node:fs/promises'
import { join, resolve } from 'node:path'
import { fileURLToPath } from 'node:url'

const e2eDir = fileURLToPath(new URL('.', import.meta.url))
const buildArg = process.argv[2]
if (!buildArg) {
  console.error('usage: node e2e/run.mjs <build-dir>')
  process.exit(2)
}
const buildDir = resolve(buildArg)
if (!existsSync(join(buildDir, 'index.html'))) {
  console.error(`No built front end at ${buildDir} (index.html missing)`)
  process.exit(2)
}

function runJourney(file) {
  return new Promise((resolveRun) => {
    const child = spawn(process.execPath, [join(e2eDir, file), buildDir], {
      stdio: 'inherit',
      env: { ...process.env, E2E_BUILD_DIR: buildDir },
    })
    child.on('error', (error) => {
      console.error(error)
      resolveRun(1)
    })
    child.on('exit', (code, signal) => resolveRun(signal ? 1 : (code ?? 1)))
  })
}

const journeys = (await readdir(e2eDir)).filter((name) => name.endsWith('.e2e.mjs')).sort()
let passed = 0
let failed = 0
for (const journey of journeys) {
  const started = Date.now()
  console.log(`RUN  ${journey}`)
  const code = await runJourney(journey)
  const seconds = ((Date.now() - started) / 1000).toFixed(1)
  if (code === 0) {
    passed += 1
    console.log(`PASS ${journey} (${seconds}s)`)
  } else {
    failed += 1
    console.log(`FAIL ${journey} (exit ${code}, ${seconds}s)`)
  }
}
console.log(`${passed} passed, ${failed} failed`)
process.exit(failed > 0 || journeys.length === 0 ? 1 : 0)
