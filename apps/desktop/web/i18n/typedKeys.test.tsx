import { render } from '@testing-library/react'
import { useTranslation } from 'react-i18next'
import { i18nInstance } from '.'

// These checks run in the type checker: a key the en-US table lacks must not compile.
describe('typed keys', () => {
  it('accept the keys of the en-US table and refuse others', () => {
    expect(i18nInstance.t('routeTitle.dashboard')).toBe('Dashboard')
    expect(i18nInstance.t('common.sessionCount', { count: 2 })).toBe('2 sessions')
    // @ts-expect-error a key no table holds
    expect(i18nInstance.t('routeTitle.noSuchPage')).toBe('routeTitle.noSuchPage')
  })

  it('hold in components too', () => {
    function Title() {
      const { t } = useTranslation()
      // @ts-expect-error a section no table holds
      const missing: string = t('nosection.title')
      return <h1 title={missing}>{t('nav.brandName')}</h1>
    }
    const { getByRole } = render(<Title />)
    expect(getByRole('heading')).toHaveTextContent('Talvane')
  })
})
