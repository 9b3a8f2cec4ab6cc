/** A journey's list of named checks: each failure is printed and counted, the rest still run. */
export function createChecks(journey) {
  let failures = 0
  return {
    async check(name, body) {
      try {
        await body()
        console.log(`  ok   ${name}`)
      } catch (error) {
        failures += 1
        console.log(
          `  FAIL ${name}\n       ${String(error?.message ?? error)
            .split('\n')
            .join('\n       ')}`,
        )
      }
    },
    finish() {
      if (failures > 0) {
        console.log(`${journey}: ${failures} check(s) failed`)
        process.exitCode = 1
      }
    },
  }
}
