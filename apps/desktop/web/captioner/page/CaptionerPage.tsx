import { useNavigate } from '@tanstack/react-router'
import { useEffect, useState } from 'react'
import { useTranslation } from 'react-i18next'
import { Button, Spinner } from '../../ui'
import { CaptionerWorkspace } from '../workspace/CaptionerWorkspace'
import { checkAssignment, type AssignmentCheck } from './assignment'
import { useCaptionerSession } from './useCaptionerSession'
import type { NoteTakerInfo } from '../../core/records'

function CaptionerSession({ sessionId, info }: { sessionId: string; info: NoteTakerInfo }) {
  const session = useCaptionerSession(sessionId, info)
  return <CaptionerWorkspace {...session} />
}

/**
 * The page of `/captioner/$sessionId`: the session is checked first (a submitted one goes to
 * its review), and the room is joined and the workspace shown only once the server has
 * confirmed that this captioner is assigned to it.
 */
export function CaptionerPage({ sessionId }: { sessionId: string }) {
  const { t } = useTranslation()
  const navigate = useNavigate()
  const [check, setCheck] = useState<AssignmentCheck | null>(null)
  const [attempt, setAttempt] = useState(0)

  useEffect(() => {
    let alive = true
    setCheck(null)
    void checkAssignment(sessionId).then((result) => {
      if (!alive) return
      if (result.kind === 'submitted')
        void navigate({ to: '/captioner/$sessionId/review', params: { sessionId }, replace: true })
      else setCheck(result)
    })
    return () => {
      alive = false
    }
  }, [sessionId, attempt, navigate])

  if (check === null)
    return (
      <div className="flex h-full items-center justify-center">
        <Spinner />
      </div>
    )
  if (check.kind === 'assigned') return <CaptionerSession key={sessionId} sessionId={sessionId} info={check.info} />
  return (
    <div className="flex h-full flex-col items-center justify-center gap-3 px-6 text-center" data-captioner-refused="">
      <h1 className="text-lg font-semibold">
        {check.kind === 'not-assigned' ? t('captioner.notAssigned') : t('captioner.assignmentUnchecked')}
      </h1>
      <div className="flex gap-2">
        {check.kind === 'unreachable' && (
          <Button variant="outline" onClick={() => setAttempt((n) => n + 1)}>
            {t('common.tryAgain')}
          </Button>
        )}
        <Button onClick={() => void navigate({ to: '/notetaker-dashboard' })}>
          {t('captioner.review.backToDashboard')}
        </Button>
      </div>
    </div>
  )
}
