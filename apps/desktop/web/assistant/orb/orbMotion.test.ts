import { describe, expect, it } from 'vitest'
import { initialMotion, petalOffsets, stepMotion, targetLevels, toOrbAgentState, usableLevel } from './orbMotion'

describe('the orb', () => {
  it.each([
    [1.7, 1],
    [-0.2, 0],
    [0.4, 0.4],
    [Number.NaN, 0],
    [Number.POSITIVE_INFINITY, 0],
    ['0.5', 0],
  ])('reads the level %s as %s', (value, level) => {
    expect(usableLevel(value)).toBe(level)
  })

  it('draws the same petal phases for the same seed, each within a turn', () => {
    const first = petalOffsets(42)
    expect(petalOffsets(42)).toEqual(first)
    expect(petalOffsets(43)).not.toEqual(first)
    for (const offset of first) {
      expect(offset).toBeGreaterThanOrEqual(0)
      expect(offset).toBeLessThan(Math.PI * 2)
    }
  })

  it('takes the first given level source in the manual mode, whatever the agent state', () => {
    const sources = { manualValue: undefined, ref: { current: 0.25 }, get: () => 0.9 }
    for (const state of [null, 'talking', 'thinking'] as const)
      expect(targetLevels('manual', state, 3, sources, { get: () => 0.6 })).toEqual({ input: 0.25, output: 0.6 })
    expect(targetLevels('manual', null, 0, { manualValue: 1.7, get: () => 0 }, {})).toEqual({ input: 1, output: 0 })
  })

  it.each([
    ['speaking', 'talking'],
    ['listening', 'listening'],
    ['thinking', 'thinking'],
    ['idle', null],
  ])('maps the display mode %s to %s', (mode, state) => {
    expect(toOrbAgentState(mode)).toBe(state)
  })

  it('settles at the calm speed with no agent state and fades in over half a second', () => {
    const motion = initialMotion()
    for (let frame = 0; frame < 300; frame += 1)
      stepMotion(motion, 1 / 60, (time) => targetLevels('auto', null, time, {}, {}))
    expect(motion.opacity).toBe(1)
    expect(motion.output).toBeCloseTo(0.3, 5)
    expect(motion.speed).toBeCloseTo(0.1 + 0.9 * (1 - 0.49), 3)
  })
})
