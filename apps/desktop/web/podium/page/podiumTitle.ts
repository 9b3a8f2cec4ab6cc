import type { Podium } from '../../core/records'

/** "Room 101 - December 14, 2026": the podium's name (else its id) and today's date in the web view's own locale. */
export function defaultPodiumSessionTitle(podium: Pick<Podium, 'id' | 'name'>, today: Date = new Date()): string {
  const date = today.toLocaleDateString(undefined, { year: 'numeric', month: 'long', day: 'numeric' })
  return `${podium.name ?? podium.id} - ${date}`
}
