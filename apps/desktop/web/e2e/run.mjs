#!/usr/bin/env node
// Runs every e2e/*.e2e.mjs journey against a built front end, a few at a time (E2E_JOBS).
// Each journey is a node script that exits non-zero on failure.
import { spawn } from 'node:child_process'
import { existsSync } from 'node:fs'
import { readdir } from 'node:fs/promises'
import { availableParallelism } from 'node:os'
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

// Journeys share no state (each starts its own servers, browser and display), so a few run at
// once; each one's output is held and printed whole when it ends, so logs never interleave.
const jobs = Math.max(1, Number(process.env.E2E_JOBS) || Math.floor(availableParallelism() / 3))

function runJourney(file) {
  return new Promise((resolveRun) => {
    const child = spawn(process.execPath, [join(e2eDir, file), buildDir], {
      stdio: ['ignore', 'pipe', 'pipe'],
      env: { ...process.env, E2E_BUILD_DIR: buildDir },
    })
    const output = []
    child.stdout.on('data', (data) => output.push(data))
    child.stderr.on('data', (data) => output.push(data))
    child.on('error', (error) => {
      output.push(Buffer.from(`${error.stack ?? error}\n`))
      resolveRun({ code: 1, output: Buffer.concat(output) })
    })
    child.on('close', (code, signal) => resolveRun({ code: signal ? 1 : (code ?? 1), output: Buffer.concat(output) }))
  })
}

const journeys = (await readdir(e2eDir)).filter((name) => name.endsWith('.e2e.mjs')).sort()
const queue = [...journeys]
let passed = 0
let failed = 0

async function worker() {
  for (let journey = queue.shift(); journey; journey = queue.shift()) {
    const started = Date.now()
    const { code, output } = await runJourney(journey)
    const seconds = ((Date.now() - started) / 1000).toFixed(1)
    process.stdout.write(`RUN  ${journey}\n`)
    process.stdout.write(output)
    if (code === 0) {
      passed += 1
      console.log(`PASS ${journey} (${seconds}s)`)
    } else {
      failed += 1
      console.log(`FAIL ${journey} (exit ${code}, ${seconds}s)`)
    }
  }
}

await Promise.all(Array.from({ length: Math.min(jobs, journeys.length) }, worker))
console.log(`${passed} passed, ${failed} failed`)
process.exit(failed > 0 || journeys.length === 0 ? 1 : 0)
