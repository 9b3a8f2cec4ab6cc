import type { Podium } from '../../core/records'
import { samplePodium } from '../../core/records/testRecords'

/** An idle, online podium that may record, with the fields given over it. */
export function podiumRecord(fields: Partial<Podium> = {}): Podium {
  return { ...(samplePodium as Podium), deviceError: null, ...fields }
}
