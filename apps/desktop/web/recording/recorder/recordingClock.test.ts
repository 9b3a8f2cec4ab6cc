import { createRecordingClock } from './recordingClock'

describe('recording clock', () => {
  it('counts running time only, part seconds included', () => {
    let now = 1000
    const clock = createRecordingClock(() => now)
    clock.run()
    now += 30_400
    clock.hold()
    now += 60_000 // paused for a minute
    clock.hold()
    clock.run()
    now += 29_900
    expect(clock.elapsedMs()).toBe(60_300)
    clock.run() // running already: no restart
    now += 100
    expect(clock.elapsedMs()).toBe(60_400)
  })
})
