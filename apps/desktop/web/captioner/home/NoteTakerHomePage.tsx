import { Link } from '@tanstack/react-router'
import { AudioLinesIcon } from 'lucide-react'
import { useEffect, useState } from 'react'
import { useTranslation } from 'react-i18next'
import { createLogger } from '../../core/logger'
import type { CalendarTask } from '../../core/records'
import { getAssignedCaptionTasks } from '../../sessions'
import { cn, focusRingClass, formatDateTime, useDateFormat } from '../../ui'

const log = createLogger('NoteTakerDashboardPage')

/** The note-taker's home: its live-caption bookings, each leading to its captioner page. */
export function NoteTakerHomePage() {
  const { t } = useTranslation()
  const dateFormat = useDateFormat()
  const [tasks, setTasks] = useState<CalendarTask[] | null>(null)
  useEffect(() => {
    let alive = true
    getAssignedCaptionTasks().then(
      (list) => alive && setTasks(list),
      (error: unknown) => {
        log.warn('Failed to load live caption sessions', error)
        if (alive) setTasks([])
      },
    )
    return () => {
      alive = false
    }
  }, [])
  return (
    <div className="flex flex-col gap-4 p-6">
      <h1 className="text-2xl font-semibold">{t('noteTaker.assignedSessions')}</h1>
      <section aria-labelledby="live-sessions-heading" className="flex flex-col gap-2">
        <h2 id="live-sessions-heading" className="text-lg font-medium">
          {t('noteTaker.liveSessionsHeading')}
        </h2>
        {tasks !== null && tasks.length === 0 && (
          <p className="text-sm text-muted-foreground">{t('noteTaker.noLiveSessions')}</p>
        )}
        <ul className="flex flex-col gap-2">
          {(tasks ?? []).map((task) => (
            <li key={task.id}>
              <Link
                to="/captioner/$sessionId"
                params={{ sessionId: task.id }}
                className={cn(
                  'flex items-center gap-3 rounded-lg border border-border p-3 hover:bg-muted',
                  focusRingClass,
                )}
              >
                <AudioLinesIcon aria-hidden="true" className="size-5 text-muted-foreground" />
                <span className="flex-1 truncate font-medium">{task.name || t('noteTaker.fallbackSessionTitle')}</span>
                <span className="text-sm text-muted-foreground">{formatDateTime(task.start_time, dateFormat)}</span>
              </Link>
            </li>
          ))}
        </ul>
      </section>
    </div>
  )
}
