// What the JavaScript benches print their figures with.
import { readFileSync } from 'node:fs'
import os from 'node:os'

/** The machine's load averages over 1, 5 and 15 minutes and its processors, as a bench prints them. */
export const loadNote = () =>
  `load ${readFileSync('/proc/loadavg', 'utf8').split(' ').slice(0, 3).join(' ')} on ${os.availableParallelism()} processors`

/** The middle value; of an even count, the upper of the two. */
export const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)]
