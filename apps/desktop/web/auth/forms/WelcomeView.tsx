import type { ReactElement } from 'react'
import { useTranslation } from 'react-i18next'
import { AppLogo, Button } from '../../ui'

export function WelcomeView({ loginSlot, signUpSlot }: { loginSlot: ReactElement; signUpSlot: ReactElement }) {
  const { t } = useTranslation()
  return (
    <div className="bg-background min-h-screen flex flex-col items-center justify-center px-4">
      <AppLogo className="h-16 w-16" role="img" aria-hidden={false} aria-label={t('nav.brandName')} />
      <h1 className="font-heading text-foreground mt-8 text-center text-5xl font-medium leading-[1.17]">
        {t('auth.welcomeTo')}
        <br />
        {t('nav.brandName')}
      </h1>
      <div className="mt-32 flex w-full max-w-sm flex-col gap-4">
        <Button
          asChild
          size="lg"
          className="h-14 w-full rounded-xl bg-surface-white text-base text-surface-dark hover:bg-surface-white/90"
        >
          {loginSlot}
        </Button>
        <Button asChild size="lg" className="h-14 w-full rounded-xl text-base">
          {signUpSlot}
        </Button>
      </div>
    </div>
  )
}
