import { TriangleAlertIcon } from 'lucide-react'
import { useId } from 'react'
import { useTranslation } from 'react-i18next'
import { podiumPermissionProblem, type Podium } from '../../core/records'
import { Button, Card, CardContent, Input, Label, Spinner } from '../../ui'
import { PodiumList } from '../components/PodiumList'

export interface PodiumStandbyPanelProps {
  podiums: Podium[]
  refreshDisabled: boolean
  selectedPodiumId: string | null
  selectedPodium: Podium | undefined
  streamName: string
  streamNameLocked: boolean
  onRefresh: () => void
  onSelectPodium: (podium: Podium) => void
  onStreamNameChange: (name: string) => void
  onProceed: () => void
}

/** Choosing a podium and the recording's title. */
export function PodiumStandbyPanel(props: PodiumStandbyPanelProps) {
  const { t } = useTranslation()
  const titleId = useId()
  const { selectedPodium, refreshDisabled } = props
  const problem = selectedPodium?.isOnline ? podiumPermissionProblem(selectedPodium) : null
  const canProceed = Boolean(selectedPodium?.isOnline) && problem === null
  return (
    <div className="flex flex-col gap-4">
      <h1 className="font-display text-2xl font-semibold">{t('podium.title')}</h1>
      <Card>
        <CardContent className="flex flex-col gap-4">
          <div className="flex items-center justify-between gap-3">
            <h2 className="text-lg font-semibold">{t('podium.cameraList.heading')}</h2>
            <div className="flex items-center gap-2">
              {refreshDisabled && (
                <span role="status" className="inline-flex items-center">
                  <Spinner className="size-4" />
                  <span className="sr-only">{t('podium.actions.refreshing')}</span>
                </span>
              )}
              <Button variant="outline" size="sm" disabled={refreshDisabled} onClick={props.onRefresh}>
                {t('podium.actions.refresh')}
              </Button>
            </div>
          </div>
          <hr className="border-border" />
          <PodiumList
            podiums={props.podiums}
            loading={refreshDisabled}
            selectedPodiumId={props.selectedPodiumId}
            onSelect={props.onSelectPodium}
          />
          <div className="flex flex-col gap-2">
            <Label htmlFor={titleId}>{t('podium.sessionTitle.label')}</Label>
            <Input
              id={titleId}
              value={props.streamName}
              placeholder={t('podium.sessionTitle.placeholder')}
              disabled={props.streamNameLocked}
              onChange={(event) => props.onStreamNameChange(event.target.value)}
            />
            {props.streamNameLocked && (
              <p className="text-xs text-muted-foreground">{t('podium.sessionTitle.resumingExisting')}</p>
            )}
          </div>
          <p className="text-xs text-muted-foreground">{t('podium.standbyInfo')}</p>
        </CardContent>
      </Card>
      {problem && (
        <div
          role="status"
          aria-live="polite"
          className="flex items-start gap-2 rounded-lg border border-status-error-border bg-status-error-subtle p-3 text-sm text-status-error-foreground"
        >
          <TriangleAlertIcon aria-hidden="true" className="mt-0.5 size-4 shrink-0" />
          <span>
            {t(problem === 'camera' ? 'podium.permission.cameraBlocked' : 'podium.permission.microphoneBlocked')}
          </span>
        </div>
      )}
      <Button size="lg" disabled={!canProceed} onClick={props.onProceed}>
        {t('podium.actions.proceed')}
      </Button>
    </div>
  )
}
